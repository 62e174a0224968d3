#pragma once
// The sound device through SDL2_mixer, built as a module of its own that is
// loaded only when a device is asked for: a headless run never maps SDL or
// the codec and sound-server libraries behind it. Which device SDL opens
// follows its usual environment (SDL_AUDIODRIVER; headless runs set "dummy").
#include <memory>
#include <string>

#include "platform/audio/IAudioBackend.hpp"

namespace Platform {

// The open device, or null with the reason in `error` (SDL's, or why the
// module could not be loaded). One at a time: SDL_mixer keeps a single output.
std::unique_ptr<IAudioBackend> OpenSdlAudioBackend(std::string& error);

}  // namespace Platform

// The module's one entry point: the backend (owned by the caller) or null
// with the reason in `error`.
extern "C" Platform::IAudioBackend* LurkwoodOpenSdlAudio(std::string* error);
