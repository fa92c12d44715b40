// A hash for string keys that also takes a string view, so that a lookup builds no string.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace host {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

}  // namespace host
