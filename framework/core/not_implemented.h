// The failure raised when an operation does not apply to the object it was called on.
#pragma once

#include <stdexcept>
#include <string>

namespace Tessel::Core {

class NotImplementedException : public std::logic_error {
  public:
    NotImplementedException() : std::logic_error("The method or operation is not implemented.") {}
    explicit NotImplementedException(const std::string& message) : std::logic_error(message) {}
};

}  // namespace Tessel::Core
