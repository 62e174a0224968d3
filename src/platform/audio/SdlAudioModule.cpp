#include <dlfcn.h>

#include <filesystem>

#include "platform/audio/SdlAudioBackend.hpp"

namespace Platform {

namespace {

// Where the build put the module; next to the executable when installed.
std::filesystem::path ModulePath() {
    std::error_code ec;
    const std::filesystem::path built = LURKWOOD_SDL_AUDIO_MODULE;
    if (std::filesystem::exists(built, ec)) return built;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? built.filename() : self.parent_path() / built.filename();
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
