/*
 * Keeps named parameters in separate maps by type, so one name can hold a bool, an integer and a
 * float at once. Setters insert or overwrite through Put, getters read through Find, and the
 * damped SetFloat uses both by way of the plain ones.
 */
#include "platform/animation/Animator.hpp"

#include <cmath>

#include "platform/templates/ComponentRegistry.hpp"

namespace Platform {

namespace {

// The maps compare string views directly, so a std::string is built only when a name is first
// inserted.
template <class Map, class T>
void Put(Map& map, std::string_view name, T value) {
    if (auto it = map.find(name); it != map.end())
        it->second = value;
    else
        map.emplace(std::string(name), value);
}

template <class Map>
auto Find(const Map& map, std::string_view name) -> typename Map::mapped_type {
    const auto it = map.find(name);
    // A missing name yields a value-initialized result and adds no entry, so reading never makes
    // Has true.
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
    Put(bools, name, value);
}

void Animator::SetInteger(std::string_view name, std::int32_t value) {
    Put(integers, name, value);
}

void Animator::SetFloat(std::string_view name, float value) {
    Put(floats, name, value);
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    // No damping means a jump to the target, and keeps the division below away from zero.
    if (dampTime <= 0) return SetFloat(name, value);
    if (deltaTime <= 0) return;
    // Exponential approach: after dampTime about 63 % of the way, whatever
    // the frame rate.
    const float current = GetFloat(name);
    // From 0 to 1 with dampTime 0.1, a step of 0.05 blends 0.39; a second one reaches 0.63, the
    // same as a single step of 0.1.
    const float blend = 1.0f - std::exp(-deltaTime / dampTime);
    SetFloat(name, current + (value - current) * blend);
}

bool Animator::Has(std::string_view name) const {
    return bools.find(name) != bools.end() || integers.find(name) != integers.end() ||
           floats.find(name) != floats.end();
}

bool Animator::GetBool(std::string_view name) const {
    return Find(bools, name);
}

std::int32_t Animator::GetInteger(std::string_view name) const {
    return Find(integers, name);
}

float Animator::GetFloat(std::string_view name) const {
    return Find(floats, name);
}

void RegisterAnimationComponents() {
    ComponentRegistry::Register<Animator>("Animator");
}

}  // namespace Platform
