#pragma once
// A linked GLSL 3.30 program with its uniforms looked up once by name.
// Inside src/platform/render only: the GL types stay out of the headers
// anything else includes.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace Platform {

class GlProgram {
public:
    // Throws RenderError with the compiler's log, naming `name`.
    GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(program); }
    // -1 for a uniform the program does not have (or the compiler dropped).
    GLint Uniform(const char* name);

private:
    GLuint program = 0;
    std::unordered_map<std::string, GLint> uniforms;
};

}  // namespace Platform
