// Sets environment variables (and the time zone) for one test and restores them afterwards.
#pragma once

#include <stdlib.h>
#include <time.h>

#include <map>
#include <optional>
#include <string>

namespace test_support {

// Not copyable, because a copy would put the saved values back a second time.
class ScopedEnvironment {
  public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) Apply(name, value);
        // The C library keeps its own reading of TZ, so it must be told to read the variable
        // again.
        tzset();
    }

    // nullopt unsets the variable.
    void Set(const std::string& name, const std::optional<std::string>& value) {
        // Only the first Set of a name saves the old value; setting "A" and then "B" still
        // restores what was there before "A".
        if (!saved_.contains(name)) {
            const char* old = getenv(name.c_str());
            // Copied into a string, since a later setenv may invalidate the pointer from getenv.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        Apply(name, value);
        tzset();
    }

  private:
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace test_support
