#pragma once
// The automatic render scale: the share of each window side the 3D scene is
// drawn at, following how long the frames take. It steps down when the
// median of the recent frames at one scale misses the frame budget, at once
// as far as the shaded pixels suggest (a frame's cost grows with the square
// of the scale), and up one step at a time only after a calm spell, when even
// that estimate leaves room. A step up that had to be taken back doubles the
// spell before the next try. So the picture changes rarely and never pumps
// between two sizes: a player sees one change at the start of a slow machine's
// play, if any.
#include <vector>

namespace Platform {

class AdaptiveRenderScale {
public:
    // Scales go in steps of 1/8 from 0.5 to 1: few enough that each one's
    // picture can be looked at.
    static constexpr float kStep = 0.125f;

    struct Settings {
        double budgetSeconds = 1.0 / 60;
        int judgedFrames = 30;          // the median of this many frames at one scale
        double aimShare = 0.9;          // a step down aims at this share of the budget
        double growShare = 0.8;         // a step up when its estimate stays below this share
        int growAfterFrames = 180;      // frames at one scale before a step up is tried
        int maxGrowAfterFrames = 3600;  // a try a minute at most
    };

    AdaptiveRenderScale() : AdaptiveRenderScale(Settings{}) {}
    explicit AdaptiveRenderScale(Settings settings);

    float Scale() const { return scale; }
    // One frame's working time at the current scale; true when the scale
    // changed with it (the frames before the change are forgotten).
    bool AddFrame(double seconds);
    // The median the last change was decided on, in seconds.
    double DecidedOn() const { return decidedOn; }

private:
    double Median() const;
    void Change(float to, double median);

    Settings settings;
    float scale = 1;
    std::vector<double> recent;  // a ring of the last judgedFrames
    std::size_t next = 0;
    int framesAtScale = 0;
    int growAfter = 0;
    bool lastWasUp = false;
    double decidedOn = 0;
};

}  // namespace Platform
