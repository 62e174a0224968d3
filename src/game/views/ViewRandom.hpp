#pragma once
// The random draws of level play (celebrations, bursting lock pieces). They
// only dress the scene, so one shared generator is enough.
#include "platform/math/Math.hpp"

namespace Lurkwood::Views::ViewRandom {

// From min to max, both included.
int Range(int min, int max);
Platform::Vector3 InsideUnitSphere();
Platform::Vector3 OnUnitSphere();

}  // namespace Lurkwood::Views::ViewRandom
