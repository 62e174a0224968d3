/*
 * Keeps the process's one audio backend, silent at first, with the outcome of the attempt to open
 * a device. OpenDevice and UseBackend swap the backend in place, so a reference from Backend() is
 * good only until the next swap or Close.
 */
#include "platform/audio/Audio.hpp"

#include "platform/audio/SdlAudioBackend.hpp"
#include "platform/log/Log.hpp"

namespace Platform {

namespace {

struct AudioState {
    std::unique_ptr<IAudioBackend> backend = std::make_unique<NullAudioBackend>();
    bool attempted = false;
    std::string error;
};

AudioState& State() {
    static AudioState state;
    return state;
}

}  // namespace

IAudioBackend& Audio::Backend() {
    return *State().backend;
}

bool Audio::OpenDevice() {
    AudioState& state = State();
    // The answer comes from the backend in use now, so it follows a later UseBackend.
    if (state.attempted) return DeviceOpen();
    state.attempted = true;
    std::string error;
    if (auto device = OpenSdlAudioBackend(error)) {
        state.backend = std::move(device);
        return true;
    }
    state.error = error.empty() ? "unknown error" : error;
    Log::Warning("No sound device (" + state.error + "): carrying on without sound");
    return false;
}

bool Audio::DeviceOpen() {
    return State().backend->Audible();
}

const std::string& Audio::DeviceError() {
    return State().error;
}

void Audio::Close() {
    AudioState& state = State();
    // The device closes before the next backend exists: SDL_mixer has one output.
    state.backend.reset();
    // This also clears the attempt flag and the error, which lets OpenDevice try again.
    state = AudioState{};
}

void Audio::UseBackend(std::unique_ptr<IAudioBackend> backend) {
    AudioState& state = State();
    state.backend.reset();
    state.backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

NullAudioBackend& Audio::UseNullBackend() {
    auto backend = std::make_unique<NullAudioBackend>();
    // Taken before the move: the object stays where it is on the heap, only its owner changes.
    NullAudioBackend& raw = *backend;
    UseBackend(std::move(backend));
    return raw;
}

}  // namespace Platform
