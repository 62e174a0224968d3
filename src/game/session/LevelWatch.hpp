#pragma once
// For level authors: reloads the level of a booted game when its template
// or a prefab it uses changes on disk (lurkwood --level ID --watch). Polled
// before each frame, at most once per poll interval of wall-clock time, and
// only while a level is on screen. An edit that does not load (a typo, a
// half-written file) is logged with its reason and the level on screen
// stays; the next edit is looked for all the same.
#include <chrono>
#include <cstddef>

#include "platform/files/FileWatch.hpp"

namespace Lurkwood {
class Game;
}

namespace Lurkwood::Session {

class LevelWatch {
public:
    static constexpr std::chrono::milliseconds kPollInterval{250};

    explicit LevelWatch(Game& game,
                        std::chrono::steady_clock::duration pollInterval = kPollInterval);

    // True when it started a reload; the new level appears behind the
    // loading screen a few frames later.
    bool Poll();
    std::size_t Reloads() const { return reloads; }
    const Platform::FileWatch& Watched() const { return watch; }

private:
    void Rewatch();

    Game& game;
    std::chrono::steady_clock::duration pollInterval;
    std::chrono::steady_clock::time_point lastPoll{};
    Platform::FileWatch watch;
    bool watching = false;
    std::size_t reloads = 0;
};

}  // namespace Lurkwood::Session
