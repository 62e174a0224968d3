#pragma once
// Where the window loop's frames go: the renderer draws the engine's frame
// and shows it. The loop knows nothing of how; a test hands it a stand-in.
namespace Platform {

class IFrameSink {
public:
    virtual ~IFrameSink() = default;
    // Draws the frame the engine has just stepped (or the same one again
    // while the game is paused).
    virtual void Render() = 0;
    // Shows the drawn frame; with VSync on this waits for the display.
    virtual void Present() = 0;
    // How long the loop turn worked on the frame just drawn (its events,
    // the game's step and the drawing), before it is shown.
    virtual void Worked(double seconds) { (void)seconds; }
    // The window's drawable changed size.
    virtual void Resized() {}
};

}  // namespace Platform
