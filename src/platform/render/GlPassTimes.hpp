#pragma once
// Where a frame's time goes on the OpenGL backend, pass by pass, in
// milliseconds of wall time. Timer queries are not reliable on software
// renderers, so each pass is bracketed by waits for the GPU instead.
namespace Platform {

struct GlPassTimes {
    double shadow = 0;       // the sun's depth map
    double clear = 0;        // the picture's colour and depth
    double prepass = 0;      // the camera's depth, before shading
    double opaque = 0;       // the lit solid scene
    double transparent = 0;  // see-through markers, sprites and debug lines
    double upscale = 0;      // a scene drawn smaller than the window, stretched to it
    double interface = 0;    // the overlay and the interface on top
    double present = 0;      // resolve and copy into the window

    double Total() const {
        return shadow + clear + prepass + opaque + transparent + upscale + interface + present;
    }
};

}  // namespace Platform
