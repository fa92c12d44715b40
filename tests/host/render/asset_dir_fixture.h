// A throw-away asset folder for tests that write their own material and template files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/core/resources.h"
#include "host/render/render_types.h"
#include "host/render/texture.h"

class AssetDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::RegisterRenderTypes();
        // Process id and test name keep test processes that run side by side out of each other's
        // folder. A parameterised test's name has a slash in it, so root_ is then a nested path,
        // which create_directories makes whole.
        root_ = std::filesystem::temp_directory_path() /
                ("quarro_render_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "shaders");
        Write("shaders/lit.vert", "");
        Write("shaders/lit.frag", "");
        host::Textures::ClearCache();
        host::Resources::SetRoot(root_);
    }
    void TearDown() override {
        // The asset root is process-wide, so it goes back to the real assets before the folder it
        // points to is deleted; otherwise the next test would inherit a missing folder.
        host::Resources::SetRoot(QUARRO_ASSET_DIR);
        host::Textures::ClearCache();
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }
    const std::filesystem::path& Root() const { return root_; }

  private:
    std::filesystem::path root_;
};
