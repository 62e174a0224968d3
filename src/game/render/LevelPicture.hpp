#pragma once
// A level played the way headless runs play it (the same start, the same
// scripted input), drawn by a renderer at chosen moments: for pictures of a
// level, picture tests and render benchmarks.
//
//   Platform::Window window({.width = 1280, .height = 720, .hidden = true});
//   Platform::Renderer renderer(Platform::Renderer::ForWindow(window));
//   Lurkwood::Render::LevelPicture picture(renderer);
//   picture.Shoot(options, 1.0, [&](Platform::Engine&) { renderer.Screenshot("shot.png"); });
#include <functional>
#include <string>

#include "game/session/LevelRun.hpp"
#include "game/views/GameState.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Engine.hpp"

namespace Lurkwood::Render {

class LevelPicture {
public:
    explicit LevelPicture(Platform::Renderer& renderer) : renderer(&renderer) {}

    // Shows this skin's models on every character instead of the current
    // skin's (empty: the current skin). Unknown ids show no model.
    std::string skin;
    // Draws every frame, not only the moments asked for (benchmarks).
    bool renderEveryFrame = false;
    // Off: the moments asked for show the scene without the level's
    // controls over it (hint pictures, which a popup shows).
    bool showInterface = true;
    // Told of every frame drawn, after Render (measurements).
    std::function<void(Platform::Engine&)> onRendered;

    // Plays `options` until `atSeconds` of level time, draws that frame and
    // hands it to `shot` while the level is still there; the run then ends.
    Session::RunResult Shoot(Session::RunOptions options, double atSeconds,
                             const std::function<void(Platform::Engine&)>& shot);
    // Plays `options` to the first frame that ends in `phase`, draws it and
    // hands it to `shot`; the run then plays on to its outcome. A run that
    // never reaches `phase` calls `shot` never. EnemyPhase draws the moment
    // the player's part is over: the player frozen, the props where the
    // player left them, the pursuers still at their posts.
    Session::RunResult ShootAtPhase(Session::RunOptions options, Views::GameState phase,
                                    const std::function<void(Platform::Engine&)>& shot);

private:
    // Renders one frame, without the interface when showInterface is off.
    void RenderShot(Platform::Engine& engine);

    Platform::Renderer* renderer;
};

// Shows `skin`'s models (by skin id) on every character in the engine.
void ShowSkin(Platform::Engine& engine, const std::string& skin);

}  // namespace Lurkwood::Render
