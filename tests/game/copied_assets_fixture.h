// A copy of the real assets in a temporary folder, made the loader's root, for tests that damage
// content on purpose; the loader goes back to the real assets afterwards. QUARRO_ASSETS names the copy
// too, so that the program run in-process (RunApp) finds it the way a player's run would.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/core/log.h"
#include "host/core/resources.h"

namespace quarro_test {

class CopiedAssets : public ::testing::Test {
  protected:
    void SetUp() override {
        host::Log::SetEcho(false);
        root_ = std::filesystem::temp_directory_path() /
                ("quarro-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        std::filesystem::copy(QUARRO_ASSET_DIR, root_ / "assets", std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(root_ / "data");
        host::Resources::SetRoot(root_ / "assets");
        ::setenv("QUARRO_ASSETS", (root_ / "assets").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("QUARRO_ASSETS");
        host::Resources::SetRoot(QUARRO_ASSET_DIR);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        host::Log::SetEcho(true);
    }

    // Replaces the first `find` in the copied `file` with `replace`.
    void Edit(const std::string& file, const std::string& find, const std::string& replace) {
        const auto path = root_ / "assets" / file;
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const auto at = text.find(find);
        ASSERT_NE(at, std::string::npos) << file << " has no " << find;
        text.replace(at, find.size(), replace);
        std::ofstream(path) << text;
        host::Resources::ClearCache();
    }
    // Puts the real `file` back.
    void Restore(const std::string& file) {
        std::filesystem::copy_file(std::filesystem::path(QUARRO_ASSET_DIR) / file, root_ / "assets" / file,
                                   std::filesystem::copy_options::overwrite_existing);
        host::Resources::ClearCache();
    }
    void Remove(const std::string& file) {
        ASSERT_TRUE(std::filesystem::remove(root_ / "assets" / file)) << file;
        host::Resources::ClearCache();
    }
    std::filesystem::path DataDir() const { return root_ / "data"; }

    std::filesystem::path root_;
    static inline int counter_ = 0;
};

}  // namespace quarro_test
