/*
 * Polls the files behind the level on screen and restarts the level when one changes. The first
 * poll with a level up only takes the file list; later polls compare against it. A changed
 * template must load before the reload starts, so a failed load leaves the running level alone.
 */
#include "game/session/LevelWatch.hpp"

#include <exception>
#include <string>

#include "framework/levels/LevelManager.hpp"
#include "game/boot/Game.hpp"
#include "game/views/GameStartUp.hpp"
#include "platform/log/Log.hpp"
#include "platform/templates/TemplateLibrary.hpp"

namespace Lurkwood::Session {

LevelWatch::LevelWatch(Game& game, std::chrono::steady_clock::duration pollInterval)
    : game(game), pollInterval(pollInterval) {}

void LevelWatch::Rewatch() {
    watch = Platform::FileWatch(game.Templates().FilesAskedFor());
}

bool LevelWatch::Poll() {
    Views::GameStartUp* startUp = game.GameStartUp();
    if (!startUp || !game.Level()) return false;
    // From the first level on screen: the files its load asked for.
    if (!watching) {
        watching = true;
        Rewatch();
        lastPoll = std::chrono::steady_clock::now();
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPoll < pollInterval) return false;
    // Set before the check, so quiet polls count too: at 250 ms, a call 100 ms later returns
    // without querying the watch.
    lastPoll = now;
    if (!watch.Changed()) return false;

    const auto* record = game.Catalogue().CurrentLevel();
    if (!record) return false;
    // Read again from disk, and checked before the level on screen goes.
    auto& templates = game.Templates();
    // Without this, the loads below could be served from the copies read before the edit.
    templates.ClearCache();
    try {
        templates.Load(Game::kGameSceneTemplate);
        templates.Load(record->LevelTemplate());
    } catch (const std::exception& e) {
        Platform::Log::Error("level " + record->Id() + " not reloaded: " + e.what());
        // The list is renewed on failure too, so polling carries on from this attempt.
        Rewatch();
        return false;
    }
    Rewatch();
    Platform::Log::Info("level " + record->Id() + " changed on disk: reloading");
    startUp->Reload();
    ++reloads;
    return true;
}

}  // namespace Lurkwood::Session
