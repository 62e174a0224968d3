#pragma once
// A component the renderer asks, once a frame while it is enabled and its
// object active, to add what it shows to the frame's list.
#include "platform/scene/Component.hpp"

namespace Platform {

class RenderList;

class Renderable : public Component {
public:
    virtual void Collect(RenderList& list) const = 0;
};

}  // namespace Platform
