#include "platform/render/GlInterfaceBatch.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlShaders.hpp"
#include "platform/ui/UiAtlas.hpp"

namespace Platform {

namespace {

void Attribute(GLuint index, GLint size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

void Prepare(GlProgram& program, int width, int height) {
    program.Use();
    const Matrix4 projection =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glUniformMatrix4fv(program.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
}

}  // namespace

BackdropBlend BackdropBlend::Of(const std::vector<Color>& backdrop) {
    BackdropBlend blend;
    for (const Color& c : backdrop) {
        blend.add = Vector3(c.r, c.g, c.b) * c.a + blend.add * (1 - c.a);
        blend.keep *= 1 - c.a;
    }
    return blend;
}

GlInterfaceBatch::GlInterfaceBatch()
    : plain("interface", GlShaders::kUiVertex, GlShaders::kUiPlainFragment),
      textured("textured interface", GlShaders::kUiVertex, GlShaders::kUiTexturedFragment) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    Attribute(0, 2, stride, offsetof(UiVertex, x));
    Attribute(1, 2, stride, offsetof(UiVertex, u));
    Attribute(2, 4, stride, offsetof(UiVertex, color));
    textured.Use();
    glUniform1i(textured.Uniform("uAtlas"), 0);
}

GlInterfaceBatch::~GlInterfaceBatch() {
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
    if (!atlasTextures.empty())
        glDeleteTextures(static_cast<GLsizei>(atlasTextures.size()), atlasTextures.data());
}

void GlInterfaceBatch::SyncAtlas(const UiAtlas& atlas) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < atlas.PageCount(); ++i) {
        const UiAtlasPage& page = atlas.Page(i);
        const auto index = static_cast<std::size_t>(i);
        if (index >= atlasTextures.size()) {
            GLuint texture = 0;
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            atlasTextures.push_back(texture);
            atlasVersions.push_back(~0ull);
        }
        if (atlasVersions[index] == page.version) continue;
        glBindTexture(GL_TEXTURE_2D, atlasTextures[index]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, page.width, page.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     page.pixels.data());
        atlasVersions[index] = page.version;
    }
}

void GlInterfaceBatch::Take(const InterfaceDraw& ui) {
    draws.clear();
    clips.clear();
    backdrop.clear();
    if (!ui.atlas || ui.mesh.draws.empty()) return;
    SyncAtlas(*ui.atlas);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(ui.mesh.vertices.size() * sizeof(UiVertex)),
                 ui.mesh.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(ui.mesh.indices.size() * sizeof(std::uint32_t)),
                 ui.mesh.indices.data(), GL_STREAM_DRAW);
    draws = ui.mesh.draws;
    clips = ui.clips;
    backdrop = ui.mesh.backdrop;
}

void GlInterfaceBatch::Draw(int width, int height, bool withBackdrop) {
    const std::size_t first = withBackdrop ? 0 : std::min(backdrop.size(), draws.size());
    if (first >= draws.size()) return;
    // Authored sRGB colours blended as they are, the way the screens were
    // designed: no conversion on the way into the sRGB target.
    glDisable(GL_FRAMEBUFFER_SRGB);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Prepare(plain, width, height);
    Prepare(textured, width, height);
    glBindVertexArray(vao);
    glActiveTexture(GL_TEXTURE0);
    const GlProgram* current = nullptr;
    for (std::size_t i = first; i < draws.size(); ++i) {
        const UiDraw& draw = draws[i];
        const int page = draw.texture - 1;
        const bool hasTexture = page >= 0 && page < static_cast<int>(atlasTextures.size());
        const GlProgram* program = hasTexture ? &textured : &plain;
        if (program != current) {
            program->Use();
            current = program;
        }
        if (hasTexture) glBindTexture(GL_TEXTURE_2D, atlasTextures[static_cast<std::size_t>(page)]);
        if (draw.opaque)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        if (draw.clip >= 0 && draw.clip < static_cast<int>(clips.size())) {
            const ScreenRect& c = clips[static_cast<std::size_t>(draw.clip)];
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(c.y)),
                      static_cast<GLsizei>(std::ceil(c.width)),
                      static_cast<GLsizei>(std::ceil(c.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(draw.firstIndex) *
                                               sizeof(std::uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_FRAMEBUFFER_SRGB);
}

}  // namespace Platform
