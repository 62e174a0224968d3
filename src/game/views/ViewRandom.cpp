#include "game/views/ViewRandom.hpp"

#include <random>

namespace Lurkwood::Views::ViewRandom {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

int Range(int min, int max) {
    return std::uniform_int_distribution<int>(min, max)(Generator());
}

Platform::Vector3 InsideUnitSphere() {
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    // Rejection keeps the points uniform over the ball rather than the cube.
    while (true) {
        const Platform::Vector3 p{coordinate(Generator()), coordinate(Generator()),
                                  coordinate(Generator())};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Platform::Vector3 OnUnitSphere() {
    while (true) {
        const Platform::Vector3 p = InsideUnitSphere();
        const float length = glm::length(p);
        if (length > 1e-4f) return p / length;
    }
}

void PlayOneOf(const std::vector<Platform::GameObject*>& effects) {
    if (effects.empty()) return;
    Platform::GameObject* chosen =
        effects[static_cast<std::size_t>(Range(0, static_cast<int>(effects.size()) - 1))];
    if (!chosen || !chosen->IsAlive()) return;
    chosen->SetActive(false);
    chosen->SetActive(true);
}

}  // namespace Lurkwood::Views::ViewRandom
