#pragma once
// The sound device through SDL2_mixer. Which device SDL opens follows its
// usual environment (SDL_AUDIODRIVER; headless runs set "dummy").
#include <memory>
#include <string>

#include "platform/audio/IAudioBackend.hpp"

namespace Platform {

// The open device, or null with SDL's reason in `error`. One at a time:
// SDL_mixer keeps a single output.
std::unique_ptr<IAudioBackend> OpenSdlAudioBackend(std::string& error);

}  // namespace Platform
