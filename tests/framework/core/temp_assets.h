// A throw-away asset folder: tests write prefabs, scenes and settings into it and point the resources
// at it; the real asset folder comes back when it goes away.
#pragma once

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "host/core/resources.h"

namespace testsupport {

class TempAssets {
  public:
    TempAssets() {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("quarro-framework-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        host::Resources::SetRoot(root_);
    }
    ~TempAssets() {
        host::Resources::SetRoot(QUARRO_ASSET_DIR);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes `text` to `relativePath` and forgets what the resources had read, so it is seen.
    void Write(std::string_view relativePath, std::string_view text) {
        const std::filesystem::path path = root_ / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        host::Resources::ClearCache();
    }

    const std::filesystem::path& Root() const { return root_; }

  private:
    std::filesystem::path root_;
};

}  // namespace testsupport
