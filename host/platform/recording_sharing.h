// Keeps every sharing request in memory, for tests that check what the game asks of the platform.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/platform/sharing.h"

namespace host {

struct RecordedShare {
    std::filesystem::path image;
    std::string message;
    std::string subject;

    friend bool operator==(const RecordedShare&, const RecordedShare&) = default;
};

class RecordingSharing final : public Sharing {
  public:
    // Screenshots are named as the desktop names them, in `folder`; nothing is written.
    explicit RecordingSharing(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}

    std::filesystem::path SaveScreenshot(std::string_view name) override {
        screenshots_.emplace_back(name);
        return folder_ / (std::string(name) + ".png");
    }
    void Share(const std::filesystem::path& image, std::string_view message,
               std::string_view subject) override {
        shares_.push_back({image, std::string(message), std::string(subject)});
    }

    // The names asked for, in order.
    const std::vector<std::string>& Screenshots() const { return screenshots_; }
    const std::vector<RecordedShare>& Shares() const { return shares_; }
    void Clear() {
        screenshots_.clear();
        shares_.clear();
    }

  private:
    std::filesystem::path folder_;
    std::vector<std::string> screenshots_;
    std::vector<RecordedShare> shares_;
};

}  // namespace host
