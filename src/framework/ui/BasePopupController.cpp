/*
 * Keeps the shown popups in a list whose back is the top, and turns each request into a stack
 * change plus transitions on the popups concerned. Initialize fills the class lookup that the
 * typed calls depend on, so it must run before them. Each change of the list ends in Reorder,
 * which keeps the sort orders in step with the stack.
 */
#include "framework/ui/BasePopupController.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "framework/debug/Vantlog.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/Template.hpp"
#include "platform/ui/Canvas.hpp"

namespace Vantoril::UI::Popups {

using DebugUtils::Vantlog;

void BasePopupController::Read(Platform::FieldReader& fields) {
    fields.Field("manualInitialize", manualInitialize);
}

// Gives 0 until Initialize has looked up the canvas, and also when the object has none.
int BasePopupController::BaseOrder() const {
    return canvas ? canvas->SortOrder() : 0;
}

void BasePopupController::Initialize() {
    if (initialized) return;
    canvas = GetComponent<Platform::Canvas>();
    popupDict.clear();
    popups.clear();
    allPopups.clear();
    if (!manualInitialize) {
        for (const auto& source : popupTemplates) {
            if (!source) continue;
            Platform::GameObject* instance = Platform::Instantiate(*source, &gameObject());
            instance->SetName(source->Name());
        }
    }
    for (BasePopup* popup : GetComponentsInChildren<BasePopup>(true)) {
        popup->gameObject().SetActive(false);
        popup->Initialize(*this);
        popup->SetOrder(BaseOrder() + 1);
        // The key is the popup's actual class, so a lookup by a base class does not find a derived
        // popup.
        std::type_index type(typeid(*popup));
        if (!popupDict.emplace(type, popup).second)
            throw std::invalid_argument(std::string("two popups of one class under ") +
                                        gameObject().Name() + ": " + popup->gameObject().Name());
        allPopups.push_back(popup);
    }
    // Set last, so a duplicate class that throws above leaves Initialized() false.
    initialized = true;
}

void BasePopupController::CleanUp() {
    for (BasePopup* popup : allPopups) popup->CleanUp();
}

BasePopup* BasePopupController::Find(const std::type_info& type) const {
    auto it = popupDict.find(std::type_index(type));
    if (it != popupDict.end()) return it->second;
    Vantlog::Log("Cannot find that popup!");
    return nullptr;
}

void BasePopupController::Show(BasePopup& popup, bool animated, ShowAction showAction,
                               const std::any& data) {
    BasePopup* top = Current();
    // A popup already on top gets no hooks and no new data.
    if (top == &popup) return;
    if (top && showAction != ShowAction::DoNothing) {
        switch (showAction) {
            case ShowAction::PauseCurrent:
                top->Pause(animated);
                break;
            case ShowAction::DismissCurrent:
                // Removed first, so the hooks called by Dismiss see the stack without it. With A,
                // B shown, showing C this way leaves A at base + 1 and C at base + 2.
                RemoveLast();
                top->Dismiss(animated);
                break;
            default:
                throw std::out_of_range("showAction");
        }
    }
    AddLast(popup);
    popup.Show(animated, data);
}

void BasePopupController::DismissCurrent(bool animated) {
    if (BasePopup* top = Current()) Dismiss(*top, animated);
}

void BasePopupController::Dismiss(BasePopup& popup, bool animated) {
    if (!Remove(popup)) return;
    popup.Dismiss(animated);
    // Read after the dismissal, so stack changes made by its hooks count. The top resumes even if
    // it was never paused: dismissing A from under B still resumes B.
    if (BasePopup* top = Current()) top->Resume(true);
}

void BasePopupController::Reorder() {
    int order = BaseOrder();
    for (BasePopup* popup : popups) popup->SetOrder(++order);
}

void BasePopupController::AddLast(BasePopup& popup) {
    // A popup shown again from lower down moves to the top instead of being listed twice.
    popups.remove(&popup);
    popups.push_back(&popup);
    Reorder();
}

bool BasePopupController::Remove(BasePopup& popup) {
    auto it = std::find(popups.begin(), popups.end(), &popup);
    if (it == popups.end()) return false;
    popups.erase(it);
    Reorder();
    return true;
}

void BasePopupController::RemoveLast() {
    // pop_back on an empty list is undefined.
    if (popups.empty()) return;
    popups.pop_back();
    Reorder();
}

}  // namespace Vantoril::UI::Popups
