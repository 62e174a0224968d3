/*
 * Draws chosen moments of a headless level run by hooking into the run's per-frame callback. Shoot
 * picks its frame by counted level time and ends the run soon after, while ShootAtPhase picks the
 * first frame that ends in a given phase and leaves the run's length alone. Both put on the
 * requested skin, render through RenderShot and hand the engine to the caller while the level
 * still exists.
 */
#include "game/render/LevelPicture.hpp"

#include <vector>

#include "framework/core/ServiceLocator.hpp"
#include "framework/skins/Skin.hpp"
#include "game/views/CameraController.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/ui/Canvas.hpp"

namespace Lurkwood::Render {

void ShowSkin(Platform::Engine& engine, const std::string& skin) {
    for (auto* model : engine.FindObjectsOfType<Vantoril::SkinSystem::Skin>(true))
        model->Toggle(model->DataId() == skin);
}

void LevelPicture::RenderShot(Platform::Engine& engine) {
    if (showInterface) {
        renderer->Render(engine);
        return;
    }
    // Only for this frame: the run goes on with its interface as it was.
    std::vector<Platform::Canvas*> hidden;
    // Only canvases that are enabled now are remembered, so one that the level had already
    // switched off is not switched on afterwards.
    for (auto* canvas : engine.FindObjectsOfType<Platform::Canvas>())
        if (canvas->Enabled()) {
            canvas->SetEnabled(false);
            hidden.push_back(canvas);
        }
    // Nor does the camera keep the controls' edges clear of the level.
    auto* rig = Vantoril::GameCore::ServiceLocator::TryGet<Views::CameraController>();
    const Vantoril::Utils::ScreenMargins margins =
        rig ? rig->Margins() : Vantoril::Utils::ScreenMargins{};
    if (rig) rig->SetMargins({});
    renderer->Render(engine);
    if (rig) rig->SetMargins(margins);
    for (auto* canvas : hidden) canvas->SetEnabled(true);
}

Session::RunResult LevelPicture::Shoot(Session::RunOptions options, double atSeconds,
                                       const std::function<void(Platform::Engine&)>& shot) {
    // Frames are of fixed length in a headless run, so level time is counted.
    const double frameTime = Platform::HeadlessDriver::kDefaultFrameTime;
    // Leaves one and a half frames of room after the wanted moment, so the limit falls between two
    // frames and rounding cannot end the run before the shot. With a frame time of 0.02 and a shot
    // at 1.0, the limit is 1.03.
    options.maxSeconds = atSeconds + frameTime * 1.5;
    double levelTime = 0;
    bool shotTaken = false;
    // The caller's own callback is kept by value, because the next statement replaces
    // options.onFrame; it still runs first on every frame.
    const auto previous = options.onFrame;
    options.onFrame = [&, previous](const Session::FrameTiming& timing) {
        if (previous) previous(timing);
        Platform::Engine& engine = Platform::Engine::Get();
        if (!skin.empty()) ShowSkin(engine, skin);
        // Adding up frame times leaves small rounding errors, and without the tolerance a sum just
        // under atSeconds would put the shot one frame late. At 0.02 a frame, a shot at 1.0 falls
        // on the 51st call, after fifty additions.
        const bool due = !shotTaken && levelTime + 1e-9 >= atSeconds;
        levelTime += frameTime;
        if (!due && !renderEveryFrame) return;
        if (due)
            RenderShot(engine);
        else
            renderer->Render(engine);
        if (onRendered) onRendered(engine);
        if (!due) return;
        shotTaken = true;
        shot(engine);
    };
    return Session::RunLevel(options);
}

Session::RunResult LevelPicture::ShootAtPhase(Session::RunOptions options, Views::GameState phase,
                                              const std::function<void(Platform::Engine&)>& shot) {
    bool shotTaken = false;
    const auto previous = options.onFrame;
    options.onFrame = [&, previous](const Session::FrameTiming& timing) {
        if (previous) previous(timing);
        // Later frames in the same phase also match, so shotTaken is what limits the shot to the
        // first.
        const bool due = !shotTaken && timing.after == phase;
        if (!due && !renderEveryFrame) return;
        Platform::Engine& engine = Platform::Engine::Get();
        if (!skin.empty()) ShowSkin(engine, skin);
        if (due)
            RenderShot(engine);
        else
            renderer->Render(engine);
        if (onRendered) onRendered(engine);
        if (!due) return;
        shotTaken = true;
        shot(engine);
    };
    return Session::RunLevel(options);
}

}  // namespace Lurkwood::Render
