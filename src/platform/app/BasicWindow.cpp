/*
 * Opens an SDL window with an OpenGL 3.3 core context and fills each frame with one colour. The
 * constructor undoes its own steps on failure, because no destructor runs for an object whose
 * constructor threw. Render clears, Present swaps the result onto the screen, and Resized passes
 * the new size to Screen.
 */
#include "platform/app/BasicWindow.hpp"

#include <SDL.h>

#include <cstdint>
#include <stdexcept>

#include "platform/log/Log.hpp"
#include "platform/render/Screen.hpp"

namespace Platform {

namespace {
constexpr unsigned kColorBufferBit = 0x00004000;  // GL_COLOR_BUFFER_BIT
}

BasicWindow::BasicWindow(const BasicWindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("no video: ") + SDL_GetError());
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (window) context = SDL_GL_CreateContext(window);
    if (!window || !context) {
        // Copied before the clean-up, whose own SDL calls could replace the message.
        const std::string reason = SDL_GetError();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no window: " + reason);
    }
    // Looked up only now because the new context is current; a null result makes Render do
    // nothing.
    clearColor = reinterpret_cast<void (*)(float, float, float, float)>(
        SDL_GL_GetProcAddress("glClearColor"));
    clear = reinterpret_cast<void (*)(unsigned)>(SDL_GL_GetProcAddress("glClear"));
    // True only when VSync was asked for and SDL accepted it, which it reports as 0.
    vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (settings.vsync && !vsync) Log::Info("no VSync here; the loop sleeps to 60 Hz");
    Resized();
}

BasicWindow::~BasicWindow() {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t BasicWindow::Id() const {
    return SDL_GetWindowID(window);
}

void BasicWindow::Render() {
    if (!clear || !clearColor) return;
    clearColor(0.55f, 0.72f, 0.62f, 1.0f);
    clear(kColorBufferBit);
}

void BasicWindow::Present() {
    SDL_GL_SwapWindow(window);
}

void BasicWindow::Resized() {
    int w = 0, h = 0;
    // Measured in pixels: on a 2x high-DPI display a 1280 by 720 window can give 2560 by 1440.
    SDL_GL_GetDrawableSize(window, &w, &h);
    Screen::SetSize(w, h);
}

}  // namespace Platform
