#pragma once
// A burst of sparkles drawn by the interface, so it shows over the screens
// (a 3D or full-screen effect would sit under them or nowhere near the
// thing it celebrates). It plays each time its object becomes active, on
// the real-time clock, and spreads from the middle of `target` over about
// that rectangle's size; with no target, from its own rectangle. The target's
// rectangle is read as the frame is drawn, so a burst at something that is
// scrolling into view stays on it, and the burst ends with a target that is
// hidden or destroyed.
//
// Authored fields: "sprite" (default "star"), "count", "size" (canvas units,
// the largest sparkle), "lifetime" (seconds), "colors" (sRGB, cycled).
#include <string>
#include <vector>

#include "platform/scene/Object.hpp"
#include "platform/ui/Graphic.hpp"

namespace Platform {

class RectTransform;

class UiBurst final : public Graphic {
public:
    std::string sprite = "star";
    int count = 48;
    float size = 56;
    float lifetime = 1.4f;
    // Warm golds: they must show on the cream of an opened block.
    std::vector<Color> colors{{1, 0.9f, 0.35f, 1}, {1, 0.62f, 0.2f, 1}, {1, 0.8f, 0.18f, 1}};

    UiBurst() { raycastTarget = false; }
    void Read(FieldReader& fields);

    // Plays again, spreading from `rect` (null: its own rectangle).
    void PlayAt(RectTransform* rect);
    RectTransform* Target() const { return target.Get(); }
    bool Playing() const;

    void OnEnable() override;
    void Populate(UiDrawContext& context) override;

    // Where sparkle `index` is `age` seconds in, as an offset from the
    // middle in units of the spread (about the target's half size), its
    // size as a share of `size` and its alpha; false once it is over.
    struct Sparkle {
        Vector2 offset;
        float scale = 0;
        float alpha = 0;
    };
    bool SparkleAt(int index, float age, Sparkle& out) const;

private:
    Ref<RectTransform> target;
    bool followsTarget = false;
    double startedAt = 0;
    unsigned seed = 1;
};

}  // namespace Platform
