#include "framework/ui/DebugCanvas.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Vantoril::UI {

void DebugCanvas::Read(Platform::FieldReader& fields) {
    fields.Reference("panel", panel);
}

void DebugCanvas::Awake() {
    Platform::DestroyImmediate(&gameObject());
}

}  // namespace Vantoril::UI
