/*
 * Draws integers, points and effect picks from the engine's one random stream. A draw moves the
 * stream on for whoever comes next, so adding or reordering calls changes later results for the
 * same seed.
 */
#include "game/views/ViewRandom.hpp"

#include "platform/scene/Engine.hpp"

namespace Lurkwood::Views::ViewRandom {

namespace {

Platform::RandomStream& Stream() {
    return Platform::Engine::Get().Random();
}

}  // namespace

int Range(int min, int max) {
    return Stream().Range(min, max);
}

Platform::Vector3 InsideUnitSphere() {
    auto& stream = Stream();
    // Rejection keeps the points uniform over the ball rather than the cube.
    while (true) {
        // Separate statements fix the draw order x, y, z.
        const float x = stream.Range(-1.0f, 1.0f);
        const float y = stream.Range(-1.0f, 1.0f);
        const float z = stream.Range(-1.0f, 1.0f);
        const Platform::Vector3 p{x, y, z};
        // For example (0.5, 0.5, 0.5) gives 0.75 and is kept; (0.8, 0.8, 0) gives 1.28 and is
        // drawn again.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Platform::Vector3 OnUnitSphere() {
    while (true) {
        const Platform::Vector3 p = InsideUnitSphere();
        const float length = glm::length(p);
        // A point this near the centre is redrawn, since dividing by a length near zero gives no
        // reliable direction.
        if (length > 1e-4f) return p / length;
    }
}

void PlayOneOf(const std::vector<Platform::GameObject*>& effects) {
    if (effects.empty()) return;
    Platform::GameObject* chosen =
        effects[static_cast<std::size_t>(Range(0, static_cast<int>(effects.size()) - 1))];
    // A null or dead pick plays nothing; no other is drawn.
    if (!chosen || !chosen->IsAlive()) return;
    chosen->SetActive(false);
    chosen->SetActive(true);
}

}  // namespace Lurkwood::Views::ViewRandom
