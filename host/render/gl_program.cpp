/*
 * Builds a GLSL program from a vertex and a fragment file and works out which uniforms a material
 * has to fill. Load expands both sources, compiles and links them, then calls ReadUniforms; any
 * failed step deletes the GL objects made so far and returns null. Sampler units are assigned once
 * here, so drawing code only has to bind textures to them. A GL context must be current
 * throughout, and a successful Load leaves no program bound.
 */
#include "host/render/gl_program.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

#include "host/render/shader_property.h"

namespace host {
namespace {

bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

// Returns 0 on failure, which is never a valid shader name, with the driver's log in `error`
// behind the file label.
GLuint Compile(GLenum stage, const std::string& source, const std::string& label, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating NUL and may be 0, so at least one byte is
        // kept; c_str() below then stops at the NUL.
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = label + ": " + log.c_str();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::string ReadShaderSource(const std::filesystem::path& shaderDir, const std::string& file, bool desktop,
                             std::string& error) {
    std::string text;
    if (!ReadFile(shaderDir / file, text)) {
        error = "cannot read " + (shaderDir / file).string();
        return {};
    }
    std::istringstream lines(text);
    std::string line;
    std::string out;
    while (std::getline(lines, line)) {
        if (line.rfind("#version", 0) == 0) {
            out += desktop ? "#version 330 core\n" : line + "\n";
        } else if (line.rfind("#include \"", 0) == 0) {
            // The prefix `#include "` is 10 characters long, so the name starts at index 10. In
            // `#include "fog.glsl"` the closing quote is at 18 and substr(10, 8) yields fog.glsl.
            const auto end = line.find('"', 10);
            std::string included;
            if (end == std::string::npos || !ReadFile(shaderDir / line.substr(10, end - 10), included)) {
                error = file + ": cannot include " + line.substr(9);
                return {};
            }
            // Included text goes in verbatim: directives inside it are not expanded. The added
            // newline keeps the next source line from joining its last line.
            out += included;
            if (!included.empty() && included.back() != '\n') out += '\n';
        } else {
            out += line + "\n";
        }
    }
    return out;
}

std::unique_ptr<GlProgram> GlProgram::Load(const std::filesystem::path& shaderDir, const std::string& name,
                                           bool desktop, std::string& error) {
    const std::string vertexSource = ReadShaderSource(shaderDir, name + ".vert", desktop, error);
    if (vertexSource.empty()) return nullptr;
    const std::string fragmentSource = ReadShaderSource(shaderDir, name + ".frag", desktop, error);
    if (fragmentSource.empty()) return nullptr;
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name + ".vert", error);
    if (!vertex) return nullptr;
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name + ".frag", error);
    if (!fragment) {
        glDeleteShader(vertex);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it when the program goes, so both can be
    // dropped whether or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error = name + ": link failed: " + log.c_str();
        glDeleteProgram(program);
        return nullptr;
    }
    std::unique_ptr<GlProgram> result(new GlProgram(program));
    result->ReadUniforms();
    return result;
}

GlProgram::GlProgram(GLuint program) : program_(program) {}

GlProgram::~GlProgram() {
    glDeleteProgram(program_);
}

void GlProgram::ReadUniforms() {
    viewProjection = Location("u_viewProjection");
    lightDirection = Location("u_lightDirection");
    lightColor = Location("u_lightColor");
    ambientColor = Location("u_ambientColor");
    cameraPosition = Location("u_cameraPosition");
    time = Location("u_time");
    fogColor = Location("u_fogColor");
    fogRange = Location("u_fogRange");

    GLint count = 0;
    glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    int textureUnit = 0;
    // glUniform1i writes to the bound program, so it has to be bound before sampler units are set.
    glUseProgram(program_);
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program_, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
        const std::string_view uniform(name, static_cast<std::size_t>(std::max(length, 0)));
        // What passes this filter is a material property; engine uniforms were looked up above by
        // name.
        if (uniform.empty() || uniform.starts_with("u_") || uniform.starts_with("gl_")) continue;
        const GLint location = glGetUniformLocation(program_, name);
        // Uniform block members are listed as active but have no location of their own.
        if (location < 0) continue;
        if (type != GL_FLOAT && type != GL_FLOAT_VEC4 && type != GL_FLOAT_VEC3 && type != GL_SAMPLER_2D)
            continue;
        MaterialUniform u{ShaderProperty::ToId(name), location, type, -1};
        if (type == GL_SAMPLER_2D) {
            // Units count accepted samplers only: a float followed by two samplers gets -1, 0 and
            // 1. The value stays in the program, so it is not set again per draw.
            u.textureUnit = textureUnit++;
            glUniform1i(location, u.textureUnit);
        }
        materialUniforms_.push_back(u);
    }
    glUseProgram(0);
}

}  // namespace host
