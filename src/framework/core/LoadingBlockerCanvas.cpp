/*
 * Keeps one touch-blocking layer reachable through a static reference, which either Awake or a
 * call to Instance fills, and shows or hides it by switching its whole object.
 */
#include "framework/core/LoadingBlockerCanvas.hpp"

#include "platform/scene/Engine.hpp"

namespace Vantoril::UI {

LoadingBlockerCanvas* LoadingBlockerCanvas::Instance() {
    if (!instance) {
        if (auto* found = Platform::Engine::Get().FindObjectOfType<LoadingBlockerCanvas>(true)) {
            found->Hide();
            instance = found;
        }
    }
    return instance.Get();
}

void LoadingBlockerCanvas::Awake() {
    if (!instance) {
        instance = this;
        Platform::DontDestroyOnLoad(&gameObject());
        Hide();
    } else if (instance.Get() != this) {
        // Reached only when another object holds the reference; one that Instance has already
        // adopted must not destroy itself.
        Platform::Destroy(&gameObject());
    }
}

void LoadingBlockerCanvas::Show() {
    gameObject().SetActive(true);
}

void LoadingBlockerCanvas::Hide() {
    gameObject().SetActive(false);
}

bool LoadingBlockerCanvas::Shown() const {
    return gameObject().ActiveSelf();
}

}  // namespace Vantoril::UI
