#include "game/views/PlayableLevel.hpp"

#include "platform/time/Time.hpp"

namespace Lurkwood::Views {

double PlayableLevel::Now() const {
    return Platform::Time::GameTime();
}

// The difference is taken before narrowing: the clock itself as a float
// would lose precision the longer the game has run.
float PlayableLevel::LevelTime() const {
    return static_cast<float>(Now() - startTime);
}

}  // namespace Lurkwood::Views
