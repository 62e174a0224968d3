#pragma once
// The window loop's frames drawn by the renderer into the game's window:
// the engine's scene from its camera, the on-screen stick over it while a
// finger (or the mouse) holds it, then shown with the window's VSync. How
// long each frame worked goes to the renderer's automatic scale.
#include "platform/app/IFrameSink.hpp"

namespace Platform {

class Engine;
class Renderer;
class Window;

class WindowFrames final : public IFrameSink {
public:
    WindowFrames(Window& window, Renderer& renderer, Engine& engine)
        : window(window), renderer(renderer), engine(engine) {}

    void Render() override;
    void Present() override;
    void Worked(double seconds) override;
    void Resized() override;

private:
    void DrawStick();

    Window& window;
    Renderer& renderer;
    Engine& engine;
};

}  // namespace Platform
