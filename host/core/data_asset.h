// Base of authored settings assets: JSON files with an "assetType" naming a registered kind.
#pragma once

#include <string>

namespace host {

class DataAsset {
  public:
    virtual ~DataAsset() = default;
    const std::string& Path() const { return path_; }

  private:
    friend class Resources;
    std::string path_;
};

}  // namespace host
