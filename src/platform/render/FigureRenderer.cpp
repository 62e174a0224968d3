#include "platform/render/FigureRenderer.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "platform/animation/Animator.hpp"
#include "platform/render/RenderList.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"

namespace Platform {

namespace {

constexpr Color kEyes{0.12f, 0.12f, 0.16f, 1};

float NaturalHeight(FigureBuild build) {
    return build == FigureBuild::Guard ? 1.95f : 1.75f;
}

}  // namespace

Animator* FigureRenderer::FindAnimator() const {
    return GetComponentInParent<Animator>(true);
}

FigureState FigureRenderer::State() const {
    FigureState s;
    s.walkPhase = walkPhase;
    s.time = static_cast<float>(Time::GameTime());
    if (const Animator* a = FindAnimator()) {
        s.velocity = a->GetFloat("Velocity");
        s.push = a->GetBool("Push");
        s.dance = a->GetBool("Dance");
        s.danceMove = a->GetInteger("Dance2");
        s.lose = a->Has("Lose");
    }
    return s;
}

const Color& FigureRenderer::ColorOf(FigureSlot slot) const {
    switch (slot) {
        case FigureSlot::Skin:
            return skinColor;
        case FigureSlot::Top:
            return topColor;
        case FigureSlot::Bottom:
            return bottomColor;
        case FigureSlot::Shoes:
            return shoeColor;
        case FigureSlot::Hair:
            return hairColor;
        case FigureSlot::Accent:
            return accentColor;
        case FigureSlot::Eyes:
            return kEyes;
    }
    return skinColor;
}

void FigureRenderer::Update() {
    if (const Animator* a = FindAnimator())
        walkPhase = std::fmod(walkPhase + Time::DeltaTime() * a->GetFloat("Velocity") * kStepRate *
                                              2 * std::numbers::pi_v<float>,
                              2 * std::numbers::pi_v<float>);
}

void FigureRenderer::Collect(RenderList& list) const {
    const float scale = height > 0 ? height / NaturalHeight(look.build) : 1.0f;
    // The figure stands upright at its object, turned as the object is about
    // the vertical only: a tilted physics body must not tip the drawing.
    const Vector3 forward = transform().Forward();
    const float yaw = std::atan2(forward.x, forward.z);
    const Matrix4 base = glm::scale(
        glm::rotate(glm::translate(Matrix4(1.0f), transform().Position()), yaw, Vector3(0, 1, 0)),
        Vector3(scale));
    for (const FigurePart& part : PoseFigure(look, State())) {
        Material m;
        m.color = ColorOf(part.slot);
        list.Mesh(part.mesh, base * part.model, m);
    }
}

void FigureRenderer::Read(FieldReader& fields) {
    fields.Enum("build", look.build, {{"kid", FigureBuild::Kid}, {"guard", FigureBuild::Guard}});
    fields.Enum("headwear", look.headwear,
                {{"hair", Headwear::Hair},
                 {"cap", Headwear::Cap},
                 {"bun", Headwear::Bun},
                 {"hat", Headwear::Hat},
                 {"helmet", Headwear::Helmet},
                 {"beanie", Headwear::Beanie}});
    if (fields.Field("height", height) && (height <= 0 || height > 10))
        fields.Fail("height", "must lie between 0 and 10");
    fields.Field("skinColor", skinColor);
    fields.Field("topColor", topColor);
    fields.Field("bottomColor", bottomColor);
    fields.Field("shoeColor", shoeColor);
    fields.Field("hairColor", hairColor);
    fields.Field("accentColor", accentColor);
}

}  // namespace Platform
