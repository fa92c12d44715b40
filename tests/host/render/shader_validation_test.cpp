// Every shader of the assets, with its includes put in, compiles as GLSL ES 3.00 under the reference
// validator (glslangValidator, from Debian's glslang-tools); no GL context is needed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/render/gl_program.h"
#include "host/store/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs the validator on `source` saved as `name` (its extension names the stage); "" when it passes,
// else what it printed.
std::string Validate(const fs::path& folder, const std::string& name, const std::string& source) {
    const fs::path file = folder / name;
    std::ofstream(file) << source;
    const fs::path output = folder / (name + ".out");
    const std::string command =
        "glslangValidator \"" + file.string() + "\" >\"" + output.string() + "\" 2>&1";
    if (std::system(command.c_str()) == 0) return {};
    std::ifstream in(output);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ShaderValidationTest, EveryAssetShaderCompilesAsGlslEs) {
    ASSERT_EQ(std::system("glslangValidator --version >/dev/null 2>&1"), 0)
        << "glslangValidator is missing: run tools/setup.sh";
    const fs::path shaders = fs::path(QUARRO_ASSET_DIR) / "shaders";
    test_support::TempDir scratch;
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(shaders)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".vert" && entry.path().extension() != ".frag") continue;
        SCOPED_TRACE(name);
        std::string error;
        const std::string source = host::ReadShaderSource(shaders, name, false, error);
        ASSERT_FALSE(source.empty()) << error;
        EXPECT_EQ(Validate(scratch.Path(), name, source), "");
        ++checked;
    }
    EXPECT_GE(checked, 12);
}

TEST(ShaderValidationTest, TheValidatorCatchesAShaderThatDoesNotCompile) {
    test_support::TempDir scratch;
    const std::string broken =
        "#version 300 es\nprecision mediump float;\nout vec4 color;\n"
        "void main() { color = vec4(undeclared, 1.0); }\n";
    EXPECT_NE(Validate(scratch.Path(), "broken.frag", broken).find("undeclared"), std::string::npos);
}

}  // namespace
