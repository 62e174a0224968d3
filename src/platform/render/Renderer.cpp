/*
 * Gathers the engine's scenes into one RenderList and passes it to the backend. Render builds the
 * view first, because CollectScene then writes the shadow bounds into it and CollectInterface
 * reads its size. The view and list stay until the next Render, which lets Project and the Last
 * accessors answer between frames. The automatic scale runs beside this: SetRenderScale creates
 * it, FrameWorked feeds it frame times and passes its decisions to the backend.
 */
#include "platform/render/Renderer.hpp"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

#include "platform/log/Log.hpp"
#include "platform/navigation/NavMeshDebugDraw.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DebugDraw.hpp"
#include "platform/render/GlRenderBackend.hpp"
#include "platform/render/Highlight.hpp"
#include "platform/render/NullRenderBackend.hpp"
#include "platform/render/Renderable.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/Window.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/UiSystem.hpp"

namespace Platform {

namespace {

// Morning sun from behind the player's left shoulder: long enough shadows
// to show where a prop stands, short enough to keep them near it.
const Vector3 kLightDirection = glm::normalize(Vector3(0.45f, -1.0f, 0.35f));

// Walks the tree depth first, and an inactive object ends the walk for its whole subtree. The glow
// is passed by value, so a highlight lights the object and its descendants but not its siblings,
// and nested highlights add up.
void Collect(const GameObject& object, float glow,
             const std::unordered_set<const GameObject*>& highlighted, RenderList& list) {
    if (!object.ActiveInHierarchy()) return;
    if (highlighted.count(&object)) glow += Highlight::kGlow;
    // Set again for every object, because the walk through a previous sibling's children may have
    // left another value.
    list.glow = glow;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const auto* renderable = dynamic_cast<const Renderable*>(object.ComponentAt(i));
        if (renderable && renderable->Enabled()) renderable->Collect(list);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        Collect(*object.Child(i), glow, highlighted, list);
}

}  // namespace

// The list keeps a pointer to meshes, which is declared before it and so is destroyed after it.
// Making a list here lets LastList work before the first Render.
Renderer::Renderer(std::unique_ptr<IRenderBackend> backend)
    : backend(std::move(backend)), list(std::make_unique<RenderList>(meshes)) {}

Renderer::~Renderer() = default;

std::unique_ptr<IRenderBackend> Renderer::ForWindow(Window& window, RenderQuality quality) {
    return std::make_unique<GlRenderBackend>(window,
                                             ChooseRenderTier(quality, window.GlRenderer()));
}

std::unique_ptr<IRenderBackend> Renderer::Headless() {
    return std::make_unique<NullRenderBackend>();
}

Camera* Renderer::ActiveCamera(const Engine& engine) {
    for (Camera* camera : engine.FindObjectsOfType<Camera>())
        if (camera->Enabled()) return camera;
    return nullptr;
}

void Renderer::CollectView(const Engine& engine) {
    // Starts from the defaults so that a frame without a camera does not keep the last one's
    // matrices.
    view = RenderView{};
    view.width = Screen::Width();
    view.height = Screen::Height();
    view.lightDirection = kLightDirection;
    if (const Camera* camera = ActiveCamera(engine)) {
        view.hasCamera = true;
        view.view = camera->WorldToCameraMatrix();
        view.projection = camera->ProjectionMatrix();
        view.cameraPosition = camera->transform().Position();
    }
}

void Renderer::CollectScene(const Engine& engine) {
    // Replaces the old list, so references from LastList end here, while the mesh cache lives on
    // across frames.
    list = std::make_unique<RenderList>(meshes);
    std::unordered_set<const GameObject*> highlighted;
    // A Highlight lights its object's parent, so one on a root object has no effect. The set holds
    // a parent once, however many highlights sit beneath it.
    for (const Highlight* h : engine.FindObjectsOfType<Highlight>())
        if (h->Enabled() && h->gameObject().Parent()) highlighted.insert(h->gameObject().Parent());
    for (const Scene* scene : engine.OpenScenes())
        for (const GameObject* root : scene->RootObjects()) Collect(*root, 0, highlighted, *list);
    list->glow = 0;

    // Shadows need only cover what is drawn.
    Vector3 lo(1e9f), hi(-1e9f);
    for (const MeshDraw& draw : list->meshes) {
        const MeshData& mesh = meshes.Mesh(draw.mesh);
        // The bits of corner pick min or max per axis: 5 is binary 101, so max x, min y, max z.
        // All eight are transformed because a rotation can make any of them the outermost.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local{corner & 1 ? mesh.boundsMax.x : mesh.boundsMin.x,
                                corner & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                                corner & 4 ? mesh.boundsMax.z : mesh.boundsMin.z};
            const Vector3 world = Vector3(draw.model * Vector4(local, 1));
            lo = glm::min(lo, world);
            hi = glm::max(hi, world);
        }
    }
    // The bounds start inverted and stay so when no mesh was collected; the view then keeps its
    // default box.
    if (lo.x <= hi.x) {
        view.sceneMin = lo;
        view.sceneMax = hi;
    }

    if (developmentView) {
        for (const NavMeshSurface* surface : engine.FindObjectsOfType<NavMeshSurface>())
            if (surface->HasData()) NavMeshDebugDraw::Surface(*surface);
        for (const DebugLine& line : DebugDraw::Lines()) list->Line(line.from, line.to, line.color);
    }
    DebugDraw::Expire(engine.Clock().realTime);
}

void Renderer::Render(Engine& engine) {
    CollectView(engine);
    CollectScene(engine);
    // Queued items go after those the components added. Clearing the queue makes each last one
    // frame, so callers must add them again for the next.
    list->overlay.insert(list->overlay.end(), overlay.Items().begin(), overlay.Items().end());
    overlay.Clear();
    CollectInterface(engine);
    backend->Draw(view, *list);
    // The frame's time must hold its drawing, which a driver may otherwise
    // finish only when the frame is shown, behind the wait for the display.
    if (adaptiveScale) backend->Finish();
}

void Renderer::SetRenderScale(const RenderScale& scale) {
    // Dropping the old controller first discards its frame history and makes FrameWorked ignore
    // times unless a new one is made below.
    adaptiveScale.reset();
    if (!scale.automatic) {
        backend->SetSceneScale(scale.share);
    } else if (backend->SceneScaleFollowsLoad()) {
        adaptiveScale.emplace();
        backend->SetSceneScale(adaptiveScale->Scale());
    } else {
        backend->SetSceneScale(1);
    }
}

void Renderer::FrameWorked(double seconds) {
    // The backend's scale is touched only on frames where AddFrame returns true.
    if (!adaptiveScale || !adaptiveScale->AddFrame(seconds)) return;
    backend->SetSceneScale(adaptiveScale->Scale());
    Log::Info(
        fmt::format("drawing the scene at {:.3g} of the window's size (frames took {:.1f} ms)",
                    adaptiveScale->Scale(), adaptiveScale->DecidedOn() * 1000));
}

void Renderer::CollectInterface(const Engine& engine) {
    UiSystem* ui = UiSystem::Current();
    // With no interface, or one belonging to another engine, the list's atlas stays null, which
    // means nothing to draw.
    if (!ui || ui->GetEngine() != &engine) return;
    const UiDrawList& drawn = ui->BuildDrawList();
    UiMeshOptions options;
    options.screen = {static_cast<float>(view.width), static_cast<float>(view.height)};
    BuildUiMesh(drawn, list->ui.mesh, options);
    list->ui.clips = drawn.clips;
    // Only a pointer is kept, so the atlas must outlive the use of this list.
    list->ui.atlas = &ui->Resources().Atlas();
}

void Renderer::Screenshot(const std::filesystem::path& path) {
    backend->Screenshot(path);
}

std::optional<Vector2> Renderer::Project(const Vector3& world) const {
    if (!view.hasCamera) return std::nullopt;
    const Vector4 clip = view.projection * view.view * Vector4(world, 1);
    // At or behind the camera's plane w is zero or negative, and dividing by it would blow up or
    // mirror the point.
    if (clip.w <= 1e-6f) return std::nullopt;
    const Vector3 ndc = Vector3(clip) / clip.w;
    // Maps -1..1 to pixels: 0.5 across a width of 800 gives 0.75 * 800 = 600. Nothing is clamped,
    // so a point outside the view lands outside the screen.
    return Vector2((ndc.x * 0.5f + 0.5f) * static_cast<float>(view.width),
                   (ndc.y * 0.5f + 0.5f) * static_cast<float>(view.height));
}

}  // namespace Platform
