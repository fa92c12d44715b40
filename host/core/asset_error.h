// A malformed asset: names the file and the field so that a designer can fix it.
#pragma once

#include <stdexcept>
#include <string>

namespace host {

class AssetError : public std::runtime_error {
  public:
    AssetError(std::string file, std::string field, const std::string& problem)
        : std::runtime_error(file + ": " + (field.empty() ? std::string() : field + ": ") + problem),
          file_(std::move(file)),
          field_(std::move(field)) {}
    const std::string& File() const { return file_; }
    const std::string& Field() const { return field_; }

  private:
    std::string file_;
    std::string field_;
};

}  // namespace host
