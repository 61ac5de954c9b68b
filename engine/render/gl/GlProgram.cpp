/*
 * Turns lists of GLSL pieces into a linked program and sets its uniforms by name. The constructor
 * assembles both stages, dumps them if asked, then compiles and links, throwing std::runtime_error
 * with the driver's log on failure. A GL context must be current from construction to destruction.
 * The setters write to whichever program is in use, so Use() has to come before Set(); they share
 * one cache of uniform locations.
 */
#include "engine/render/gl/GlProgram.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

std::string VersionLine() {
    // GLSL ES has no default precision for floats in fragment shaders or for sampler2DShadow, so
    // its header declares them. The version has to come before all other code.
    return epoxy_is_desktop_gl() ? "#version 330 core\n"
                                 : "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
}

std::string Assemble(GlProgram::Pieces pieces) {
    std::string source = VersionLine();
    // Nothing is put between the pieces, so one followed by a # directive must end in a newline.
    for (std::string_view piece : pieces) source += piece;
    return source;
}

// A check outside the program (the shader reference compiler) reads each program exactly as
// the driver got it: BRICKTIDE_SHADER_DUMP names a folder for "<name>.vert" and "<name>.frag".
void Dump(std::string_view name, const std::string& vertex, const std::string& fragment) {
    const char* folder = std::getenv("BRICKTIDE_SHADER_DUMP");
    if (folder == nullptr || *folder == '\0') return;
    const std::string base = std::string(folder) + "/" + std::string(name);
    std::ofstream(base + ".vert") << vertex;
    std::ofstream(base + ".frag") << fragment;
}

GLuint Compile(std::string_view name, GLenum stage, const std::string& source) {
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error("shader " + std::string(name) + ": " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string_view name, Pieces vertexPieces, Pieces fragmentPieces) {
    const std::string vertexSource = Assemble(vertexPieces);
    const std::string fragmentSource = Assemble(fragmentPieces);
    // Written before compiling, so a source the driver rejects can still be read.
    Dump(name, vertexSource, fragmentSource);
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // While attached, the shaders are only marked for deletion; GL frees them with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        // The destructor does not run when the constructor throws, so the program is deleted by
        // hand.
        glDeleteProgram(program_);
        throw std::runtime_error("shader " + std::string(name) + ": " + log);
    }
}

// A moved-from program holds 0, which glDeleteProgram ignores.
GlProgram::~GlProgram() { glDeleteProgram(program_); }

GLint GlProgram::Location(const char* name) {
    for (const auto& [n, location] : locations_)
        if (n == name) return location;
    const GLint location = glGetUniformLocation(program_, name);
    // The -1 of an absent uniform is cached too, so the driver is asked once per name; glUniform
    // calls ignore that location.
    locations_.emplace_back(name, location);
    return location;
}

void GlProgram::Set(const char* name, int value) { glUniform1i(Location(name), value); }
void GlProgram::Set(const char* name, float value) { glUniform1f(Location(name), value); }
void GlProgram::Set(const char* name, const glm::vec2& value) { glUniform2fv(Location(name), 1, glm::value_ptr(value)); }
void GlProgram::Set(const char* name, const glm::vec3& value) { glUniform3fv(Location(name), 1, glm::value_ptr(value)); }
void GlProgram::Set(const char* name, const glm::vec4& value) { glUniform4fv(Location(name), 1, glm::value_ptr(value)); }
void GlProgram::Set(const char* name, const glm::mat4& value) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::vec4* values, int count) {
    // Returns before values[0] is touched, so an empty array may come with a null pointer.
    if (count <= 0) return;
    glUniform4fv(Location(name), count, glm::value_ptr(values[0]));
}

}  // namespace engine
