#pragma once
// A layer that blocks every touch, kept for the whole run; hidden until
// someone shows it. The first one created stays; later copies (a scene
// loaded again) destroy themselves.
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Vantoril::UI {

class LoadingBlockerCanvas final : public Platform::Component {
public:
    // The instance; when none is set, the first one in the open scenes,
    // hidden. Null when there is none.
    static LoadingBlockerCanvas* Instance();

    void Show();
    void Hide();
    bool Shown() const;

    void Awake() override;

private:
    static inline Platform::Ref<LoadingBlockerCanvas> instance;
};

}  // namespace Vantoril::UI
