#pragma once
// Which of the screen's fingers a gesture reader counts.
#include <vector>

#include "platform/input/Finger.hpp"

namespace Vantoril::Inputs {

struct FingerFilter {
    // Fingers that touched down on a button or panel belong to that element.
    bool ignoreStartedOverUi = true;

    bool Passes(const Platform::Finger& finger) const {
        return !(ignoreStartedOverUi && finger.startedOverUi);
    }
    // The passing fingers, in the order they touched down.
    std::vector<const Platform::Finger*> Apply(const std::vector<Platform::Finger>& fingers) const {
        std::vector<const Platform::Finger*> out;
        for (const Platform::Finger& f : fingers)
            if (Passes(f)) out.push_back(&f);
        return out;
    }
};

}  // namespace Vantoril::Inputs
