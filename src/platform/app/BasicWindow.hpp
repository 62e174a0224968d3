#pragma once
// A resizable SDL window with an OpenGL context that shows a cleared frame:
// the window loop's own stand-in sink, for its tests and for runs that need
// a real window and VSync but draw nothing of the scene. Keeps the screen's
// size (Platform::Screen) in step with its drawable.
#include <cstdint>
#include <string>

#include "platform/app/IFrameSink.hpp"

struct SDL_Window;

namespace Platform {

struct BasicWindowSettings {
    std::string title = "Lurkwood";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool hidden = false;
};

class BasicWindow final : public IFrameSink {
public:
    // Throws std::runtime_error naming SDL's reason when there is no window
    // to be had (no display, no GL).
    explicit BasicWindow(const BasicWindowSettings& settings = {});
    ~BasicWindow() override;
    BasicWindow(const BasicWindow&) = delete;
    BasicWindow& operator=(const BasicWindow&) = delete;

    void Render() override;
    void Present() override;
    void Resized() override;

    bool VSync() const { return vsync; }
    std::uint32_t Id() const;

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
    void (*clearColor)(float, float, float, float) = nullptr;
    void (*clear)(unsigned) = nullptr;
    bool vsync = false;
};

}  // namespace Platform
