#pragma once
// The random draws of level play (celebrations, bursting lock pieces). They
// only dress the scene, so one shared generator is enough.
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/scene/GameObject.hpp"

namespace Lurkwood::Views::ViewRandom {

// From min to max, both included.
int Range(int min, int max);
Platform::Vector3 InsideUnitSphere();
Platform::Vector3 OnUnitSphere();

// Switches on one of the effect objects, chosen at random, as the
// celebration of the moment; off first, so one that already played restarts.
void PlayOneOf(const std::vector<Platform::GameObject*>& effects);

}  // namespace Lurkwood::Views::ViewRandom
