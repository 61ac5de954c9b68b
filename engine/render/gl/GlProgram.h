#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine {

// A linked shader program. Sources are written in the common part of GLSL 3.30 core and
// GLSL ES 3.00, without a version line: the right one is put in front for the context, so
// the same shaders serve desktops and phones. Each stage is the listed pieces in order.
class GlProgram {
public:
    using Pieces = std::initializer_list<std::string_view>;
    GlProgram(std::string_view name, Pieces vertex, Pieces fragment);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    // A program built anew (another variant of its shaders) takes the old one's place.
    GlProgram(GlProgram&& other) noexcept
        : program_(std::exchange(other.program_, 0)), locations_(std::move(other.locations_)) {}
    GlProgram& operator=(GlProgram&& other) noexcept {
        std::swap(program_, other.program_);
        std::swap(locations_, other.locations_);
        return *this;
    }

    void Use() const { glUseProgram(program_); }
    // Uniform setters by name; a name the compiler optimised away is skipped.
    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, const glm::vec2& value);
    void Set(const char* name, const glm::vec3& value);
    void Set(const char* name, const glm::vec4& value);
    void Set(const char* name, const glm::mat4& value);
    void Set(const char* name, const glm::vec4* values, int count);

private:
    GLint Location(const char* name);

    GLuint program_ = 0;
    std::vector<std::pair<std::string, GLint>> locations_;
};

}  // namespace engine
