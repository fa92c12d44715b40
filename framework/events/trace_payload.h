// Formats an event call's payload as text for the trace sink, in a fixed buffer (no allocation).
#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace Tessel {

// Values are separated by one space; text past the buffer's end is cut off.
class TracePayload {
  public:
    template <typename T>
    void Append(const T& value) {
        if (length_ > 0) AppendText(" ");
        if constexpr (std::is_same_v<T, bool>) {
            AppendText(value ? "true" : "false");
        } else if constexpr (std::is_enum_v<T>) {
            AppendNumber(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_arithmetic_v<T>) {
            AppendNumber(value);
        } else if constexpr (std::convertible_to<const T&, std::string_view>) {
            AppendText(std::string_view(value));
        } else {
            AppendText("?");
        }
    }

    std::string_view View() const { return {buffer_.data(), length_}; }

  private:
    template <typename Number>
    void AppendNumber(Number value) {
        std::array<char, 64> digits;
        const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
        AppendText(result.ec == std::errc{} ? std::string_view(digits.data(), result.ptr - digits.data())
                                            : std::string_view("?"));
    }

    void AppendText(std::string_view text) {
        const std::size_t room = buffer_.size() - length_;
        const std::size_t count = text.size() < room ? text.size() : room;
        text.copy(buffer_.data() + length_, count);
        length_ += count;
    }

    std::array<char, 120> buffer_;
    std::size_t length_ = 0;
};

}  // namespace Tessel
