// Included first in every web translation unit: what the web toolchain's C++ library (libc++ 13) lacks
// of the C++20 the sources use. Everything here is what the standard specifies, so both builds
// compute and print the same.
#pragma once

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
// Constant initialisation of objects holding a std::vector needs its constexpr constructor (libc++ 15).
// Without the check, such objects are initialised before any object defined after them in the same
// file, which is all the order their users need.
#define constinit
#endif

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace quarro_web_compat {

// The shortest decimal form that reads back as `value`, fixed or scientific, whichever is shorter (fixed
// on a tie), as std::to_chars(first, last, value) writes it.
template <class F>
std::to_chars_result FloatToChars(char* first, char* last, F value) {
    char text[64];
    int length = 0;
    if (std::isnan(value)) {
        length = std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        length = std::snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf");
    } else if (value == 0) {
        length = std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-0" : "0");
    } else {
        constexpr int kMaxDigits = std::is_same_v<F, float> ? 9 : 17;
        char e[48];
        for (int digits = 1; digits <= kMaxDigits; ++digits) {
            std::snprintf(e, sizeof e, "%.*e", digits - 1, static_cast<double>(value));
            const F back = std::is_same_v<F, float> ? static_cast<F>(std::strtof(e, nullptr))
                                                    : static_cast<F>(std::strtod(e, nullptr));
            if (back == value) break;
        }
        // e: [-]d[.ddd]e(+|-)xx
        const char* p = e;
        const bool negative = *p == '-';
        if (negative) ++p;
        char significand[24];
        int count = 0;
        for (; *p != 'e'; ++p)
            if (*p != '.') significand[count++] = *p;
        const int exponent = std::atoi(p + 1);
        char scientific[48];
        const int scientificLength =
            std::snprintf(scientific, sizeof scientific, "%s%c%s%.*se%c%02d", negative ? "-" : "",
                          significand[0], count > 1 ? "." : "", count - 1, significand + 1,
                          exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        char fixed[400];
        int f = 0;
        if (negative) fixed[f++] = '-';
        if (exponent + 1 >= count) {
            // An integer: of the forms this long, its exact digits are the nearest.
            f += std::snprintf(fixed + f, sizeof fixed - static_cast<std::size_t>(f), "%.0f",
                               std::fabs(static_cast<double>(value)));
        } else if (exponent >= 0) {
            for (int i = 0; i < count; ++i) {
                if (i == exponent + 1) fixed[f++] = '.';
                fixed[f++] = i < count ? significand[i] : '0';
            }
        } else {
            fixed[f++] = '0';
            fixed[f++] = '.';
            for (int i = 0; i < -exponent - 1; ++i) fixed[f++] = '0';
            for (int i = 0; i < count; ++i) fixed[f++] = significand[i];
        }
        const bool useFixed = f <= scientificLength;
        const char* chosen = useFixed ? fixed : scientific;
        length = useFixed ? f : scientificLength;
        std::memcpy(text, chosen, static_cast<std::size_t>(length));
    }
    if (last - first < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, std::errc{}};
}

// std::from_chars(first, last, value) in the general format: [-]digits[.digits][(e|E)[+|-]digits],
// "inf", "infinity" or "nan" in either case.
template <class F>
std::from_chars_result FloatFromChars(const char* first, const char* last, F& value) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    const auto digitsFrom = [&](const char* q) {
        while (q < last && *q >= '0' && *q <= '9') ++q;
        return q;
    };
    const auto matches = [&](const char* q, const char* word) {
        const std::size_t n = std::strlen(word);
        if (static_cast<std::size_t>(last - q) < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if ((q[i] | 0x20) != word[i]) return false;
        return true;
    };
    const char* end = nullptr;
    if (matches(p, "infinity")) {
        end = p + 8;
    } else if (matches(p, "inf") || matches(p, "nan")) {
        end = p + 3;
    } else {
        const char* q = digitsFrom(p);
        bool any = q > p;
        if (q < last && *q == '.') {
            const char* r = digitsFrom(q + 1);
            any = any || r > q + 1;
            q = r;
        }
        if (!any) return {first, std::errc::invalid_argument};
        if (q < last && (*q == 'e' || *q == 'E')) {
            const char* r = q + 1;
            if (r < last && (*r == '+' || *r == '-')) ++r;
            const char* s = digitsFrom(r);
            if (s > r) q = s;
        }
        end = q;
    }
    char text[512];
    const auto n = static_cast<std::size_t>(end - first);
    if (n >= sizeof text) return {first, std::errc::result_out_of_range};
    std::memcpy(text, first, n);
    text[n] = '\0';
    errno = 0;
    const F parsed = std::is_same_v<F, float> ? static_cast<F>(std::strtof(text, nullptr))
                                              : static_cast<F>(std::strtod(text, nullptr));
    // Subnormal results are values too; only an overflow or an underflow to zero is out of range.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc{}};
}

}  // namespace quarro_web_compat

namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
    return quarro_web_compat::FloatToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return quarro_web_compat::FloatToChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return quarro_web_compat::FloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return quarro_web_compat::FloatFromChars(first, last, value);
}
}  // namespace std
#endif
