// One linked GLSL program built from shaders/<name>.vert and .frag, with its uniforms sorted into the
// engine's own (u_…) and the material properties it reads.
#pragma once

#include "host/render/gl_api.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace host {

class GlProgram {
  public:
    // Null on failure, with the compiler's or linker's message in `error`. `desktop` rewrites the
    // GLSL ES 3.00 version line for a desktop GL 3.3 core context.
    static std::unique_ptr<GlProgram> Load(const std::filesystem::path& shaderDir, const std::string& name,
                                           bool desktop, std::string& error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return program_; }
    GLint Location(const char* name) const { return glGetUniformLocation(program_, name); }

    struct MaterialUniform {
        int property;  // ShaderProperty id of the uniform's name
        GLint location;
        GLenum type;      // GL_FLOAT, GL_FLOAT_VEC4, GL_FLOAT_VEC3, GL_SAMPLER_2D
        int textureUnit;  // samplers only
    };
    const std::vector<MaterialUniform>& MaterialUniforms() const { return materialUniforms_; }

    // Locations of the engine's uniforms (-1 when the program does not use one).
    GLint viewProjection = -1;
    GLint lightDirection = -1;
    GLint lightColor = -1;
    GLint ambientColor = -1;
    GLint cameraPosition = -1;
    GLint time = -1;
    GLint fogColor = -1;
    GLint fogRange = -1;

    std::uint64_t builtInsFrame = 0;  // the frame whose engine uniforms are set

  private:
    explicit GlProgram(GLuint program);
    void ReadUniforms();

    GLuint program_;
    std::vector<MaterialUniform> materialUniforms_;
};

// Reads a shader source, replacing `#include "file"` lines by the file (relative to shaderDir) and,
// for desktop GL, the version line. Empty with `error` set when a file is missing.
std::string ReadShaderSource(const std::filesystem::path& shaderDir, const std::string& file, bool desktop,
                             std::string& error);

}  // namespace host
