#include <dlfcn.h>

#include <filesystem>

#include "platform/audio/SdlAudioBackend.hpp"

namespace Platform {

namespace {

// Next to the executable when installed, so that a copy never loads the
// module of a build tree that happens to be there; else where the build put it.
std::filesystem::path ModulePath() {
    std::error_code ec;
    const std::filesystem::path built = LURKWOOD_SDL_AUDIO_MODULE;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = self.parent_path() / built.filename();
        if (std::filesystem::exists(beside, ec)) return beside;
    }
    return built;
}

}  // namespace

std::unique_ptr<IAudioBackend> OpenSdlAudioBackend(std::string& error) {
    using Open = IAudioBackend* (*)(std::string*);
    // Loaded once and kept: SDL's threads may still run code of it after a close.
    static void* module = nullptr;
    if (!module) {
        const auto path = ModulePath();
        module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* reason = ::dlerror();
            error = "cannot load the sound module " + path.string() + ": " +
                    (reason ? reason : "unknown error");
            return nullptr;
        }
    }
    const auto open = reinterpret_cast<Open>(::dlsym(module, "LurkwoodOpenSdlAudio"));
    if (!open) {
        error = "the sound module has no entry point";
        return nullptr;
    }
    return std::unique_ptr<IAudioBackend>(open(&error));
}

}  // namespace Platform
