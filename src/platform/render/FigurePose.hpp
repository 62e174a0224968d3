#pragma once
// A character figure as parts (head, body, arms, legs and what it wears),
// posed from its animation state: a walk cycle scaled by "Velocity", the
// push pose, five dances and the lose pose. Figure space: feet at y = 0,
// facing +Z, the figure's left at +X.
#include <cstdint>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/render/MeshData.hpp"

namespace Platform {

enum class FigureBuild : std::uint8_t { Kid, Guard };
enum class Headwear : std::uint8_t { Hair, Cap, Bun, Hat, Helmet, Beanie };
enum class FigureSlot : std::uint8_t { Skin, Top, Bottom, Shoes, Hair, Accent, Eyes };

struct FigureState {
    float velocity = 0;   // 0 standing .. 1 walking
    float walkPhase = 0;  // radians, advanced with distance walked
    bool push = false;
    bool dance = false;
    int danceMove = 0;  // 0..4
    bool lose = false;
    float time = 0;  // seconds, for the poses that move on their own
};

struct FigurePart {
    MeshKey mesh;
    Matrix4 model{1.0f};  // figure space
    FigureSlot slot = FigureSlot::Skin;
};

struct FigureLook {
    FigureBuild build = FigureBuild::Kid;
    Headwear headwear = Headwear::Hair;
};

std::vector<FigurePart> PoseFigure(const FigureLook& look, const FigureState& state);

}  // namespace Platform
