#pragma once
// A linked GLSL ES program, deleted with its owner.
#include <string>
#include <string_view>

#include "engine/frontend/Gl.h"

namespace engine::frontend {

class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Compiles and links; on failure the program stays empty and error says why.
    bool Build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

  private:
    GLuint program_ = 0;
};

}  // namespace engine::frontend
