#pragma once
// Draws a character as a figure of parts in one skin's colours, posed from
// the nearest Animator on this object or above it: "Velocity" drives the
// walk cycle, "Push" the push pose, "Dance" with "Dance2" a dance, and a set
// "Lose" the lose pose. A skin's model carries one; the selector shows it.
//
// Authored fields: "build" ("kid", "guard"), "headwear" ("hair", "cap",
// "bun", "hat", "helmet", "beanie"), "height" (world units, feet to crown),
// and the colours "skinColor", "topColor", "bottomColor", "shoeColor",
// "hairColor", "accentColor".
#include "platform/math/Math.hpp"
#include "platform/render/FigurePose.hpp"
#include "platform/render/Renderable.hpp"

namespace Platform {

class Animator;
class FieldReader;

class FigureRenderer final : public Renderable {
public:
    // Walk cycles per second at full velocity.
    static constexpr float kStepRate = 1.6f;

    FigureLook look;
    float height = 0;  // 0: the build's own
    Color skinColor{0.95f, 0.76f, 0.56f, 1};
    Color topColor{1.0f, 0.82f, 0.25f, 1};
    Color bottomColor{0.23f, 0.43f, 0.65f, 1};
    Color shoeColor{0.25f, 0.2f, 0.2f, 1};
    Color hairColor{0.36f, 0.23f, 0.16f, 1};
    Color accentColor{0.9f, 0.3f, 0.25f, 1};

    // The animation state the figure is drawn in now.
    FigureState State() const;
    const Color& ColorOf(FigureSlot slot) const;

    void Update() override;
    void Collect(RenderList& list) const override;
    void Read(FieldReader& fields);

private:
    Animator* FindAnimator() const;
    float walkPhase = 0;
};

}  // namespace Platform
