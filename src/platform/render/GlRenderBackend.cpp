#include "platform/render/GlRenderBackend.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include <fmt/format.h>

#include "platform/log/Log.hpp"
#include "platform/render/GlFrameTargets.hpp"
#include "platform/render/GlInterfaceBatch.hpp"
#include "platform/render/GlProgram.hpp"
#include "platform/render/GlShaders.hpp"
#include "platform/render/RenderError.hpp"
#include "platform/render/RenderScale.hpp"
#include "platform/render/Window.hpp"

namespace Platform {

namespace {

float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Vector4 Linear(const Color& c) {
    return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a};
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

void Upload(GpuMesh& gpu, const MeshData& mesh, GLenum usage) {
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), usage);
    gpu.count = static_cast<GLsizei>(mesh.indices.size());
}

// Closed shapes wound counter-clockwise from outside: their back faces
// need no drawing. Flat markers and tubes are seen from either side.
bool Closed(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box:
        case MeshShape::RoundedBox:
        case MeshShape::Capsule:
        case MeshShape::Sphere:
        case MeshShape::Cylinder:
        case MeshShape::Ladder:
            return true;
        default:
            return false;
    }
}

void Cull(bool on) {
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

void Release(GpuMesh& gpu) {
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
    glDeleteVertexArrays(1, &gpu.vao);
    gpu = {};
}

struct SpriteVertex {
    Vector3 position;
    Vector2 corner;
    Vector4 color;
    Vector2 shape;
};

struct LineVertex {
    Vector3 position;
    Vector4 color;
};

// A vertex array over one stream buffer, refilled every frame.
struct Stream {
    GLuint vao = 0, vbo = 0;
    template <class V>
    void Fill(const std::vector<V>& vertices) {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(V)),
                     vertices.data(), GL_STREAM_DRAW);
    }
};

void Attribute(GLuint index, GLint size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

// Left bound so the caller's attribute layout lands on this pair.
Stream MakeBoundStream() {
    Stream s;
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    return s;
}

Stream MakeSpriteStream() {
    Stream s = MakeBoundStream();
    constexpr auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    Attribute(0, 3, stride, offsetof(SpriteVertex, position));
    Attribute(1, 2, stride, offsetof(SpriteVertex, corner));
    Attribute(2, 4, stride, offsetof(SpriteVertex, color));
    Attribute(3, 2, stride, offsetof(SpriteVertex, shape));
    return s;
}

Stream MakeLineStream() {
    Stream s = MakeBoundStream();
    constexpr auto stride = static_cast<GLsizei>(sizeof(LineVertex));
    Attribute(0, 3, stride, offsetof(LineVertex, position));
    Attribute(1, 4, stride, offsetof(LineVertex, color));
    return s;
}

void Quad(std::vector<SpriteVertex>& out, const Vector3& centre, const Vector3& right,
          const Vector3& up, const Vector4& color, float shape, float inner) {
    const Vector2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const Vector2& c : corners)
        out.push_back({centre + right * c.x + up * c.y, c, color, {shape, inner}});
}

void SetMatrix(GLint location, const Matrix4& m);

bool WindowIsSrgb() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint encoding = GL_LINEAR;
    // A single-buffered surface has no back buffer to ask about.
    for (GLenum buffer : {GL_BACK_LEFT, GL_FRONT_LEFT}) {
        while (glGetError() != GL_NO_ERROR) {
        }
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, buffer,
                                              GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
        if (glGetError() == GL_NO_ERROR) return encoding == GL_SRGB;
    }
    return false;
}

// Splits a frame into passes by waiting for the GPU at each boundary; does
// nothing unless asked to, so frames keep their overlap.
class PassClock {
public:
    explicit PassClock(bool on) : on(on) {
        if (!on) return;
        glFinish();
        last = std::chrono::steady_clock::now();
    }
    void Lap(double& milliseconds) {
        if (!on) return;
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        milliseconds = std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
    }

private:
    bool on;
    std::chrono::steady_clock::time_point last;
};

}  // namespace

struct GlRenderBackend::State {
    explicit State(const RenderTier& tier) : tier(tier) {}

    RenderTier tier;
    Window* window = nullptr;
    GlProgram mesh{"mesh", GlShaders::kMeshVertex,
                   GlShaders::MeshFragment(tier.shadowTaps).c_str()};
    GlProgram depth{"shadow", GlShaders::kDepthVertex, GlShaders::kDepthFragment};
    GlProgram sprite{"sprite", GlShaders::kSpriteVertex, GlShaders::kSpriteFragment};
    GlProgram line{"line", GlShaders::kLineVertex, GlShaders::kLineFragment};
    GlProgram upscale{"upscale", GlShaders::kUpscaleVertex, GlShaders::kUpscaleFragment};
    GlInterfaceBatch interface;
    std::vector<GpuMesh> meshes;  // by mesh cache id
    GpuMesh tube;
    Stream sprites, lines, overlay;
    GLsizei overlayVertices = 0;
    GLuint emptyVao = 0;

    GLuint shadowFbo = 0, shadowMap = 0;
    int samples = 1;
    float sceneScale = 1;
    // The scene texture read as the encoded values it holds.
    bool rawSceneReads = false;
    // The window's own pixels are sRGB, so the overlay blends in it as in
    // the picture.
    bool srgbWindow = false;
    GlFrameTargets targets;
    bool drawn = false;
    // The last frame was put together straight in the window, and not yet
    // in the picture screenshots read.
    bool pictureBehind = false;
    bool passTiming = false;
    GlPassTimes passTimes;

    void FitTargets(int w, int h);
    const GpuMesh& MeshFor(std::uint32_t id, const MeshCache& cache);
    void TakeOverlay(const std::vector<OverlayDraw>& items);
    // The overlay and the interface over the bound target of the picture's size.
    void DrawScreenLayer(bool withBackdrop);
    // The stretched scene and the screen's layer over it, into `target`.
    void Compose(GLuint target, PassClock& clock);
};

void GlRenderBackend::State::TakeOverlay(const std::vector<OverlayDraw>& items) {
    std::vector<SpriteVertex> vertices;
    vertices.reserve(items.size() * 6);
    for (const OverlayDraw& o : items)
        Quad(vertices, {o.centre, 0}, {o.halfSize.x, 0, 0}, {0, o.halfSize.y, 0}, Linear(o.color),
             static_cast<float>(o.shape), o.inner);
    overlay.Fill(vertices);
    overlayVertices = static_cast<GLsizei>(vertices.size());
}

void GlRenderBackend::State::DrawScreenLayer(bool withBackdrop) {
    const int w = targets.Width(), h = targets.Height();
    glViewport(0, 0, w, h);
    if (overlayVertices > 0) {
        glEnable(GL_FRAMEBUFFER_SRGB);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        sprite.Use();
        SetMatrix(
            sprite.Uniform("uViewProjection"),
            glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f));
        glBindVertexArray(overlay.vao);
        glDrawArrays(GL_TRIANGLES, 0, overlayVertices);
        glEnable(GL_DEPTH_TEST);
    }
    interface.Draw(w, h, withBackdrop);
    glDisable(GL_BLEND);
}

void GlRenderBackend::State::Compose(GLuint target, PassClock& clock) {
    // Whole-screen plain colours fold into the stretch where it works in the
    // interface's encoded values: one pass over the screen fewer.
    const BackdropBlend fold =
        rawSceneReads ? BackdropBlend::Of(interface.Backdrop()) : BackdropBlend{};
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, targets.Width(), targets.Height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (rawSceneReads)
        glDisable(GL_FRAMEBUFFER_SRGB);
    else
        glEnable(GL_FRAMEBUFFER_SRGB);
    upscale.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets.SceneColor());
    if (rawSceneReads)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SRGB_DECODE_EXT, GL_SKIP_DECODE_EXT);
    glUniform1i(upscale.Uniform("uScene"), 0);
    glUniform1f(upscale.Uniform("uKeep"), fold.keep);
    glUniform3fv(upscale.Uniform("uAdd"), 1, glm::value_ptr(fold.add));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_FRAMEBUFFER_SRGB);
    clock.Lap(passTimes.upscale);
    DrawScreenLayer(fold.Empty());
}

void GlRenderBackend::State::FitTargets(int w, int h) {
    if (targets.Fit(w, h, ScaledSize(w, sceneScale), ScaledSize(h, sceneScale), samples))
        drawn = false;
}

const GpuMesh& GlRenderBackend::State::MeshFor(std::uint32_t id, const MeshCache& cache) {
    if (meshes.size() <= id) meshes.resize(id + 1);
    if (meshes[id].vao) return meshes[id];
    if (tier.meshDetail == MeshDetail::Fine)
        Upload(meshes[id], cache.Mesh(id), GL_STATIC_DRAW);
    else
        Upload(meshes[id], GenerateMesh(cache.Key(id), tier.meshDetail), GL_STATIC_DRAW);
    return meshes[id];
}

GlRenderBackend::GlRenderBackend(Window& window, const RenderTier& tier) {
    if (Window::Current() != &window) throw RenderError("the window's context is not current");
    state = std::make_unique<State>(tier);
    state->window = &window;
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    state->samples = std::clamp(static_cast<int>(maxSamples), 1, std::max(tier.maxSamples, 1));
    const int shadowSize = tier.shadowMapSize;
    Log::Info(fmt::format("drawing at {} quality: {} sample(s), a {} shadow map",
                          RenderQualityName(tier.quality), state->samples, shadowSize));

    glGenFramebuffers(1, &state->shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, state->shadowFbo);
    glGenTextures(1, &state->shadowMap);
    glBindTexture(GL_TEXTURE_2D, state->shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, state->shadowMap, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw RenderError("the shadow map target is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    state->sprites = MakeSpriteStream();
    state->overlay = MakeSpriteStream();
    state->lines = MakeLineStream();
    // Where it is missing the stretch decodes and encodes again, which is
    // right but costs more, and draws a popup's dimmer on its own.
    state->rawSceneReads = epoxy_has_gl_extension("GL_EXT_texture_sRGB_decode");
    state->srgbWindow = WindowIsSrgb();
    glGenVertexArrays(1, &state->emptyVao);
    state->FitTargets(std::max(window.PixelWidth(), 1), std::max(window.PixelHeight(), 1));
}

GlRenderBackend::~GlRenderBackend() {
    if (!state) return;
    for (GpuMesh& m : state->meshes)
        if (m.vao) Release(m);
    if (state->tube.vao) Release(state->tube);
    for (Stream* s : {&state->sprites, &state->lines, &state->overlay}) {
        glDeleteBuffers(1, &s->vbo);
        glDeleteVertexArrays(1, &s->vao);
    }
    glDeleteVertexArrays(1, &state->emptyVao);
    glDeleteFramebuffers(1, &state->shadowFbo);
    glDeleteTextures(1, &state->shadowMap);
}

const RenderTier& GlRenderBackend::Tier() const {
    return state->tier;
}

int GlRenderBackend::Samples() const {
    return state->samples;
}

void GlRenderBackend::SetSceneScale(float share) {
    state->sceneScale = std::clamp(share, RenderScale::kMin, RenderScale::kMax);
}

float GlRenderBackend::SceneScale() const {
    return state->sceneScale;
}

bool GlRenderBackend::SceneScaleFollowsLoad() const {
    return state->tier.scaleFollowsLoad;
}

void GlRenderBackend::SetPassTiming(bool on) {
    state->passTiming = on;
    state->passTimes = {};
}

const GlPassTimes& GlRenderBackend::LastPassTimes() const {
    return state->passTimes;
}

namespace {

// An orthographic view from the sun that holds the scene's bounds.
Matrix4 LightViewProjection(const RenderView& view) {
    const Vector3 centre = (view.sceneMin + view.sceneMax) * 0.5f;
    const float radius = glm::length(view.sceneMax - view.sceneMin) * 0.5f + 1.0f;
    const Vector3 dir = glm::normalize(view.lightDirection);
    const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const Matrix4 lightView = glm::lookAt(centre - dir * radius * 2.0f, centre, up);
    Vector3 lo(1e9f), hi(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p{corner & 1 ? view.sceneMax.x : view.sceneMin.x,
                        corner & 2 ? view.sceneMax.y : view.sceneMin.y,
                        corner & 4 ? view.sceneMax.z : view.sceneMin.z};
        const Vector3 l = Vector3(lightView * Vector4(p, 1));
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
    }
    const float pad = 0.5f;
    return glm::ortho(lo.x - pad, hi.x + pad, lo.y - pad, hi.y + pad, -hi.z - pad, -lo.z + pad) *
           lightView;
}

void SetMatrix(GLint location, const Matrix4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

// Normals under a scaled model: the inverse transpose, once per draw on the
// CPU rather than once per vertex.
void SetNormalMatrix(GLint location, const Matrix4& model) {
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(normal));
}

std::vector<std::size_t> InListOrder(const RenderList& list) {
    std::vector<std::size_t> order(list.meshes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    return order;
}

// Without a depth pass, a surface drawn after what hides it is shaded for
// nothing. By the distance of a draw's farthest corner, small near props come
// first and the floor under everything last. See-through markers are drawn
// on their own, after every solid surface, so their order is untouched.
std::vector<std::size_t> NearFirst(const RenderList& list, const Vector3& eye) {
    std::vector<float> reach(list.meshes.size());
    for (std::size_t i = 0; i < list.meshes.size(); ++i) {
        const MeshDraw& draw = list.meshes[i];
        const MeshData& mesh = list.Cache().Mesh(draw.mesh);
        float farthest = 0;
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local{corner & 1 ? mesh.boundsMax.x : mesh.boundsMin.x,
                                corner & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                                corner & 4 ? mesh.boundsMax.z : mesh.boundsMin.z};
            const Vector3 world = Vector3(draw.model * Vector4(local, 1));
            farthest = std::max(farthest, glm::length(world - eye));
        }
        reach[i] = farthest;
    }
    std::vector<std::size_t> order = InListOrder(list);
    const auto firstSeeThrough =
        std::stable_partition(order.begin(), order.end(),
                              [&](std::size_t i) { return list.meshes[i].material.color.a >= 1; });
    std::stable_sort(order.begin(), firstSeeThrough,
                     [&](std::size_t a, std::size_t b) { return reach[a] < reach[b]; });
    return order;
}

}  // namespace

void GlRenderBackend::Draw(const RenderView& view, const RenderList& list) {
    State& s = *state;
    const int w = std::max(view.width, 1), h = std::max(view.height, 1);
    s.FitTargets(w, h);
    const GlFrameTargets& targets = s.targets;
    // A screen of the interface alone has no scene to draw smaller: its
    // background goes straight into the picture.
    const bool stretched = targets.Scaled() && view.hasCamera;
    const GLuint sceneTarget =
        targets.Scaled() && !stretched ? targets.Picture() : targets.SceneTarget();
    const int sw = stretched ? targets.SceneWidth() : w;
    const int sh = stretched ? targets.SceneHeight() : h;
    s.interface.Take(list.ui);
    s.TakeOverlay(list.overlay);
    // With nothing under the interface, its whole-screen plain colours are
    // the background: one pass over the screen fewer.
    const BackdropBlend fold = !view.hasCamera && list.overlay.empty()
                                   ? BackdropBlend::Of(s.interface.Backdrop())
                                   : BackdropBlend{};
    const MeshCache& cache = list.Cache();
    const Matrix4 lightViewProjection = LightViewProjection(view);
    const Matrix4 viewProjection = view.projection * view.view;

    s.passTimes = {};
    PassClock clock(s.passTiming);

    const bool hasTube = !list.tubes.empty();
    // Tubes change every frame: one stream buffer, refilled per tube.
    const auto drawTubes = [&](auto&& setMaterial) {
        for (const TubeDraw& tube : list.tubes) {
            if (tube.mesh.indices.empty()) continue;
            Upload(s.tube, tube.mesh, GL_STREAM_DRAW);
            setMaterial(tube.material);
            glDrawElements(GL_TRIANGLES, s.tube.count, GL_UNSIGNED_INT, nullptr);
        }
    };

    // Shadows.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    // Without a camera (a screen of the interface alone) nothing is lit.
    if (view.hasCamera) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
        glViewport(0, 0, s.tier.shadowMapSize, s.tier.shadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        s.depth.Use();
        SetMatrix(s.depth.Uniform("uLightViewProjection"), lightViewProjection);
        const GLint model = s.depth.Uniform("uModel");
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        // A closed shape's faces turned from the sun lie behind the ones
        // turned to it: the map is the same without them, and costs half.
        for (const MeshDraw& draw : list.meshes) {
            if (!draw.material.castsShadow || draw.material.color.a < 1) continue;
            const GpuMesh& gpu = s.MeshFor(draw.mesh, cache);
            Cull(Closed(cache.Key(draw.mesh).shape));
            SetMatrix(model, draw.model);
            glBindVertexArray(gpu.vao);
            glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
        }
        Cull(false);
        if (hasTube) {
            SetMatrix(model, Matrix4(1.0f));
            drawTubes([](const Material&) {});
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    clock.Lap(s.passTimes.shadow);

    // The scene.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
    glViewport(0, 0, sw, sh);
    glEnable(GL_FRAMEBUFFER_SRGB);
    if (fold.Empty()) {
        const Vector4 sky = Linear(view.sky);
        glClearColor(sky.x, sky.y, sky.z, 1);
    } else {
        // The sky as the target stores it, under the backdrop, written as
        // the interface writes: without conversion.
        const auto stored = [](float c) {
            return std::round(std::clamp(c, 0.0f, 1.0f) * 255) / 255;
        };
        const Vector3 below{stored(view.sky.r), stored(view.sky.g), stored(view.sky.b)};
        const Vector3 background = below * fold.keep + fold.add;
        glDisable(GL_FRAMEBUFFER_SRGB);
        glClearColor(background.x, background.y, background.z, 1);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_FRAMEBUFFER_SRGB);
    clock.Lap(s.passTimes.clear);
    if (view.hasCamera) {
        // A view that mirrors (the camera's turns its forward to -Z) turns
        // the outside faces clockwise on screen.
        glFrontFace(glm::determinant(glm::mat3(view.view)) < 0 ? GL_CW : GL_CCW);
        // Depth first, so the lit pass shades each pixel once however the
        // scene overlaps. A software renderer transforms every vertex on
        // one thread, where a second pass over the scene costs more than
        // the overdraw it saves, so its tier goes without.
        if (s.tier.depthPrepass) {
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            s.depth.Use();
            SetMatrix(s.depth.Uniform("uLightViewProjection"), viewProjection);
            const GLint depthModel = s.depth.Uniform("uModel");
            for (const MeshDraw& draw : list.meshes) {
                if (draw.material.color.a < 1) continue;
                const GpuMesh& gpu = s.MeshFor(draw.mesh, cache);
                Cull(Closed(cache.Key(draw.mesh).shape));
                SetMatrix(depthModel, draw.model);
                glBindVertexArray(gpu.vao);
                glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
            }
            Cull(false);
            if (hasTube) {
                SetMatrix(depthModel, Matrix4(1.0f));
                drawTubes([](const Material&) {});
            }
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
        clock.Lap(s.passTimes.prepass);
        glDepthFunc(GL_LEQUAL);

        GlProgram& p = s.mesh;
        p.Use();
        SetMatrix(p.Uniform("uViewProjection"), viewProjection);
        SetMatrix(p.Uniform("uLightViewProjection"), lightViewProjection);
        glUniform3fv(p.Uniform("uLightDirection"), 1, glm::value_ptr(view.lightDirection));
        glUniform3fv(p.Uniform("uCamera"), 1, glm::value_ptr(view.cameraPosition));
        glUniform3f(p.Uniform("uSky"), 0.5f, 0.56f, 0.64f);
        glUniform3f(p.Uniform("uGround"), 0.3f, 0.27f, 0.23f);
        glUniform3f(p.Uniform("uSun"), 0.9f, 0.84f, 0.74f);
        glUniform1f(p.Uniform("uShadowTexel"), 1.0f / static_cast<float>(s.tier.shadowMapSize));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, s.shadowMap);
        glUniform1i(p.Uniform("uShadowMap"), 0);
        const GLint normalMatrix = p.Uniform("uNormalMatrix");
        const GLint model = p.Uniform("uModel"), color = p.Uniform("uColor"),
                    glow = p.Uniform("uGlow"), pattern = p.Uniform("uPattern"),
                    unlit = p.Uniform("uUnlit");
        const auto setMaterial = [&](const Material& m) {
            glUniform4fv(color, 1, glm::value_ptr(Linear(m.color)));
            glUniform1f(glow, m.glow);
            glUniform1i(pattern, static_cast<GLint>(m.pattern));
            glUniform1i(unlit, m.unlit ? 1 : 0);
        };
        const std::vector<std::size_t> order =
            s.tier.depthPrepass ? InListOrder(list) : NearFirst(list, view.cameraPosition);
        const auto drawMeshes = [&](bool transparent) {
            for (std::size_t i : order) {
                const MeshDraw& draw = list.meshes[i];
                if ((draw.material.color.a < 1) != transparent) continue;
                const GpuMesh& gpu = s.MeshFor(draw.mesh, cache);
                Cull(Closed(cache.Key(draw.mesh).shape));
                SetMatrix(model, draw.model);
                SetNormalMatrix(normalMatrix, draw.model);
                setMaterial(draw.material);
                glBindVertexArray(gpu.vao);
                glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
            }
        };
        drawMeshes(false);
        Cull(false);
        if (hasTube) {
            SetMatrix(model, Matrix4(1.0f));
            SetNormalMatrix(normalMatrix, Matrix4(1.0f));
            drawTubes(setMaterial);
        }
        clock.Lap(s.passTimes.opaque);
        // See-through markers last, over what they mark, without hiding each other.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawMeshes(true);
        Cull(false);

        if (!list.sprites.empty()) {
            const Vector3 right{view.view[0][0], view.view[1][0], view.view[2][0]};
            const Vector3 up{view.view[0][1], view.view[1][1], view.view[2][1]};
            std::vector<SpriteVertex> vertices;
            vertices.reserve(list.sprites.size() * 6);
            for (const SpriteDraw& sp : list.sprites) {
                const float a = glm::radians(sp.spin);
                const Vector3 r = (right * std::cos(a) + up * std::sin(a)) * (sp.size * 0.5f);
                const Vector3 u = (up * std::cos(a) - right * std::sin(a)) * (sp.size * 0.5f);
                Quad(vertices, sp.position, r, u, Linear(sp.color), static_cast<float>(sp.shape),
                     0.6f);
            }
            s.sprite.Use();
            SetMatrix(s.sprite.Uniform("uViewProjection"), viewProjection);
            s.sprites.Fill(vertices);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        }
        if (!list.lines.empty()) {
            std::vector<LineVertex> vertices;
            vertices.reserve(list.lines.size() * 2);
            for (const LineDraw& l : list.lines) {
                vertices.push_back({l.from, Linear(l.color)});
                vertices.push_back({l.to, Linear(l.color)});
            }
            s.line.Use();
            SetMatrix(s.line.Uniform("uViewProjection"), viewProjection);
            s.lines.Fill(vertices);
            glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
        }
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glFrontFace(GL_CCW);
        clock.Lap(s.passTimes.transparent);
    }

    // The interface over the scene at the window's own size: over the
    // stretched scene, or into the scene's own target.
    const int ww = std::max(s.window->PixelWidth(), 1), wh = std::max(s.window->PixelHeight(), 1);
    const bool intoWindow =
        stretched && ww == w && wh == h && (s.srgbWindow || list.overlay.empty());
    if (stretched) {
        if (targets.Multisampled()) targets.Resolve();
        // Straight into the window when it is the picture's size: a copy
        // into it would be another whole screen of pixels. A screenshot
        // puts the picture together when it asks for it.
        s.Compose(intoWindow ? 0 : targets.Picture(), clock);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
        s.DrawScreenLayer(fold.Empty());
    }
    clock.Lap(s.passTimes.interface);
    s.pictureBehind = intoWindow;

    // Resolve, then into the window.
    if (!targets.Scaled() && targets.Multisampled()) targets.Resolve();
    if (!intoWindow) {
        // sRGB conversion off: the blit copies the encoded values as they
        // are, right whether the window's framebuffer is sRGB or plain.
        glDisable(GL_FRAMEBUFFER_SRGB);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.Picture());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT,
                          ww == w && wh == h ? GL_NEAREST : GL_LINEAR);
        glEnable(GL_FRAMEBUFFER_SRGB);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    clock.Lap(s.passTimes.present);
    s.drawn = true;
}

void GlRenderBackend::Finish() {
    glFinish();
}

namespace {

Picture ReadFramebuffer(GLuint fbo, int width, int height) {
    std::vector<Rgba8> rows(static_cast<std::size_t>(width) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's first row is the bottom one; a picture's is the top.
    Picture picture{width, height, std::vector<Rgba8>(rows.size())};
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y) * width, width,
                    picture.pixels.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width);
    for (Rgba8& p : picture.pixels) p.a = 255;
    return picture;
}

}  // namespace

Picture GlRenderBackend::ReadPicture() {
    State& s = *state;
    if (!s.drawn) throw RenderError("no frame drawn yet");
    if (s.pictureBehind) {
        // The same passes over the same inputs as the window had.
        PassClock untimed(false);
        s.Compose(s.targets.Picture(), untimed);
        s.pictureBehind = false;
    }
    return ReadFramebuffer(s.targets.Picture(), s.targets.Width(), s.targets.Height());
}

Picture GlRenderBackend::ReadWindow() {
    if (!state->drawn) throw RenderError("no frame drawn yet");
    return ReadFramebuffer(0, std::max(state->window->PixelWidth(), 1),
                           std::max(state->window->PixelHeight(), 1));
}

void GlRenderBackend::Screenshot(const std::filesystem::path& path) {
    if (!state->drawn) throw RenderError("cannot write " + path.string() + ": no frame drawn yet");
    ReadPicture().WritePng(path);
}

}  // namespace Platform
