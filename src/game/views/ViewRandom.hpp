#pragma once
// The random draws of level play (celebrations, bursting lock pieces). They
// come from the running engine's stream, which a level run seeds with its
// own seed: the same script and seed replay the same bursts.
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
