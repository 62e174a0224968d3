/*
 * Opens an SDL window with an OpenGL context and keeps the Screen's size in step with its drawable
 * pixels. The constructor acquires the video subsystem, the window and the context in that order,
 * and the destructor releases them in reverse. A file-level pointer records the open window and
 * makes a second one fail. After opening, SyncSize is the one path by which a new size reaches the
 * Screen.
 */
#include "platform/render/Window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include "platform/log/Log.hpp"
#include "platform/render/RenderError.hpp"
#include "platform/render/Screen.hpp"

namespace Platform {

namespace {

Window* current = nullptr;

SDL_Window* Sdl(void* w) {
    return static_cast<SDL_Window*>(w);
}

[[noreturn]] void Fail(const std::string& what) {
    throw RenderError(what + ": " + SDL_GetError());
}

}  // namespace

Window::Window(const WindowOptions& options) {
    if (current) throw RenderError("a window is already open");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("no video driver");
    // The renderer draws into multisampled sRGB targets of its own, so the
    // window's framebuffer only needs to take the finished picture.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth buffer is asked for, as the window only receives a finished picture.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w) {
        // Not every driver offers an sRGB-capable framebuffer; ours are
        // off-screen targets anyway.
        SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
        w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
    }
    if (!w) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("cannot open a window");
    }
    SDL_GLContext gl = SDL_GL_CreateContext(w);
    // A constructor that throws never runs its destructor, so each failure from here on must
    // release by hand what was acquired so far.
    if (!gl) {
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("no OpenGL 3.3 core context");
    }
    window = w;
    context = gl;
    // epoxy reports the version as major * 10 + minor: 3.3 is 33, and a 3.2 context fails here
    // with "3.2" in the message.
    if (epoxy_gl_version() < 33) {
        const int version = epoxy_gl_version();
        SDL_GL_DeleteContext(gl);
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw RenderError("OpenGL " + std::to_string(version / 10) + "." +
                          std::to_string(version % 10) + " is too old: 3.3 is needed");
    }
    // Adaptive sync first: a late frame tears instead of waiting a whole period.
    vsync = options.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    // Registered only after the version check, so an attempt that failed above leaves no dangling
    // pointer and another window can be tried.
    current = this;
    SyncSize();
    Log::Info(fmt::format("window {}x{} pixels on '{}', {}", pixelWidth, pixelHeight, VideoDriver(),
                          GlRenderer()));
}

Window::~Window() {
    if (current == this) current = nullptr;
    // The context goes before the window it was created for, and the video subsystem last.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    SDL_DestroyWindow(Sdl(window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t Window::SdlWindowId() const {
    return SDL_GetWindowID(Sdl(window));
}

std::string Window::VideoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

std::string Window::GlRenderer() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

bool Window::SyncSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Sdl(window), &w, &h);
    // Falls back to the size in screen coordinates when the drawable reports none.
    if (w <= 0 || h <= 0) SDL_GetWindowSize(Sdl(window), &w, &h);
    // Both fields start at 0, so the constructor's call counts any real size as a change and
    // passes it to the Screen.
    const bool changed = w != pixelWidth || h != pixelHeight;
    pixelWidth = w;
    pixelHeight = h;
    if (changed) Screen::SetSize(w, h);
    return changed;
}

void Window::Resize(int width, int height) {
    SDL_SetWindowSize(Sdl(window), width, height);
    SyncSize();
}

void Window::Present() {
    SDL_GL_SwapWindow(Sdl(window));
}

Window* Window::Current() {
    return current;
}

}  // namespace Platform
