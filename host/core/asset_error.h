// A malformed asset: names the file and the field so that a designer can fix it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace host {

class AssetError : public std::runtime_error {
  public:
    AssetError(std::string_view file, std::string field, const std::string& problem)
        : std::runtime_error(std::string(file) + ": " + (field.empty() ? std::string() : field + ": ") +
                             problem),
          file_(file),
          field_(std::move(field)) {}
    const std::string& File() const { return file_; }
    const std::string& Field() const { return field_; }

  private:
    std::string file_;
    std::string field_;
};

}  // namespace host
