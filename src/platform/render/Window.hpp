#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context, made
// current on the thread that opens it. With SDL_VIDEODRIVER=offscreen it
// has no display and renders through EGL, pixel for pixel as on screen.
//
//   Platform::Window window({.title = "Lurkwood", .width = 1280, .height = 720});
//   Platform::Renderer renderer(Platform::Renderer::ForWindow(window));
//   while (playing) {
//       // ... SDL events; an SDL_WINDOWEVENT whose windowID == window.SdlWindowId()
//       // belongs to this window; on a resize call window.SyncSize().
//       engine.Step(dt);
//       renderer.Render(engine);
//       window.Present();
//   }
//
// Opening sets the Screen size to the window's pixel size, and so does
// SyncSize when the size changed; cameras follow the Screen's aspect.
// One window at a time; it initialises SDL's video part and quits it again.
#include <cstdint>
#include <string>
#include <utility>

namespace Platform {

struct WindowOptions {
    std::string title = "Lurkwood";
    int width = 1280;  // in screen coordinates; the pixel size may be larger
    int height = 720;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;

    // A window never shown, of a fixed size and unsynced: for drawing
    // pictures and measuring frames rather than for playing.
    static WindowOptions Offscreen(std::string title, int width, int height) {
        return {.title = std::move(title),
                .width = width,
                .height = height,
                .resizable = false,
                .vsync = false,
                .hidden = true};
    }
};

class Window {
public:
    // Throws RenderError when there is no video driver, no GL 3.3 core
    // context or no window.
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }
    // The id SDL puts in this window's events (SDL_WindowEvent::windowID).
    std::uint32_t SdlWindowId() const;
    // The driver SDL chose ("x11", "wayland", "offscreen").
    std::string VideoDriver() const;
    // The context's GL_RENDERER ("llvmpipe (LLVM 15.0.6, 256 bits)", ...).
    std::string GlRenderer() const;
    bool VSync() const { return vsync; }

    // Reads the pixel size again and passes it to the Screen; true when it
    // changed. Call after a resize event.
    bool SyncSize();
    // Asks for a new size in screen coordinates, then syncs; a window
    // manager may give another.
    void Resize(int width, int height);
    // Shows the frame just drawn; waits for the display when VSync is on.
    void Present();

    // Null when no window is open. The renderer's GL backend needs one.
    static Window* Current();

private:
    void* window = nullptr;   // SDL_Window
    void* context = nullptr;  // SDL_GLContext
    int pixelWidth = 0;
    int pixelHeight = 0;
    bool vsync = false;
};

}  // namespace Platform
