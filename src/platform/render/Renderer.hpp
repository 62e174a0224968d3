#pragma once
// Draws the current engine's scenes from the active camera: the first
// enabled Camera on an active object, in hierarchy order. Each Render
// collects what every enabled Renderable shows, adds the overlay and the
// interface of the engine's UiSystem (drawn last, over everything), and hands
// the list to the backend: OpenGL in a window, or the null backend, which
// draws nothing (headless runs, tests of what is collected).
//
//   Platform::Window window;
//   Platform::Renderer renderer(Platform::Renderer::ForWindow(window));
//   renderer.Render(engine);          // after engine.Step
//   renderer.Screenshot("shot.png");  // the frame just drawn
//   window.Present();
//
// The 3D scene is drawn at the window's size unless SetRenderScale asks for
// less (RenderScale.hpp); an automatic scale follows the times FrameWorked
// hands in, on a backend whose tier asks for it.
//
// The development view adds the debug lines and the navigation meshes.
// Debug lines expire after the frame that drew them either way.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/math/Math.hpp"
#include "platform/render/AdaptiveRenderScale.hpp"
#include "platform/render/IRenderBackend.hpp"
#include "platform/render/MeshCache.hpp"
#include "platform/render/Overlay2D.hpp"
#include "platform/render/RenderList.hpp"
#include "platform/render/RenderQuality.hpp"
#include "platform/render/RenderScale.hpp"

namespace Platform {

class Camera;
class Engine;
class Window;

class Renderer {
public:
    explicit Renderer(std::unique_ptr<IRenderBackend> backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The OpenGL backend for the window's context at the tier asked for
    // (Automatic: by the window's GL renderer); throws RenderError when its
    // shaders or targets cannot be made.
    static std::unique_ptr<IRenderBackend> ForWindow(
        Window& window, RenderQuality quality = RenderQuality::Automatic);
    static std::unique_ptr<IRenderBackend> Headless();

    void Render(Engine& engine);
    // Writes the last frame drawn as a PNG; throws RenderError.
    void Screenshot(const std::filesystem::path& path);
    // The pixels of the last frame drawn; throws RenderError.
    Picture ReadPicture() { return backend->ReadPicture(); }

    // Fixed, or automatic: following the frame times where the backend's
    // tier asks for it (starting at 1), else 1.
    void SetRenderScale(const RenderScale& scale);
    // How long a window frame worked: stepping the game and drawing, not
    // waiting for the display. An automatic scale that follows the load
    // steps with these; otherwise they are ignored.
    void FrameWorked(double seconds);
    // The share of each window side the scene is drawn at.
    float SceneScale() const { return backend->SceneScale(); }
    bool ScaleFollowsLoad() const { return adaptiveScale.has_value(); }

    Overlay2D& Overlay() { return overlay; }
    void SetDevelopmentView(bool on) { developmentView = on; }
    bool DevelopmentView() const { return developmentView; }

    // What the last Render collected and the view it used.
    const RenderList& LastList() const { return *list; }
    const RenderView& LastView() const { return view; }
    MeshCache& Meshes() { return meshes; }
    IRenderBackend& Backend() { return *backend; }

    // A world point in screen pixels (bottom-left origin) through the last
    // view; none when it lies behind the camera or there was no camera.
    std::optional<Vector2> Project(const Vector3& world) const;

    static Camera* ActiveCamera(const Engine& engine);

private:
    void CollectView(const Engine& engine);
    void CollectScene(const Engine& engine);
    void CollectInterface(const Engine& engine);

    std::unique_ptr<IRenderBackend> backend;
    MeshCache meshes;
    std::unique_ptr<RenderList> list;
    RenderView view;
    Overlay2D overlay;
    bool developmentView = false;
    std::optional<AdaptiveRenderScale> adaptiveScale;
};

}  // namespace Platform
