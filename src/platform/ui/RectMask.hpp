#pragma once
// Clips everything below it (and its own graphics) to its rectangle, for
// drawing and for pointers alike: the viewport of a scroll view.
#include "platform/scene/Component.hpp"

namespace Platform {

class RectMask final : public Component {};

}  // namespace Platform
