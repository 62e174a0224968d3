#pragma once
// The stack of one screen's popups. It owns one instance of each popup class
// (placed by hand under it, or made from `popupTemplates`), keeps the shown
// ones in a stack whose top is drawn in front (sort orders base + 1, + 2, ...
// from the bottom), and says by a ShowAction what becomes of the top when
// another popup is shown over it. Popups are never destroyed, only switched
// off.
//
// Authored field: "manualInitialize" (the popups are already children; no
// template is instantiated). Templates are handed over in code.
#include <any>
#include <list>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "framework/ui/BasePopup.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {
class Canvas;
class FieldReader;
class Template;
}  // namespace Platform

namespace Vantoril::UI::Popups {

// What Show does to the popup on top when another is shown.
enum class ShowAction {
    DoNothing = 0,       // stays shown, under the new one
    DismissCurrent = 1,  // leaves the stack and is dismissed; the one below is not resumed
    PauseCurrent = 2,    // hidden and not interactive, stays in the stack
};

class BasePopupController : public Platform::Component {
public:
    std::vector<std::shared_ptr<const Platform::Template>> popupTemplates;
    bool manualInitialize = false;

    void Read(Platform::FieldReader& fields);

    // Runs once; later calls return at once.
    virtual void Initialize();
    // Every popup's CleanUp, in the order they were found.
    virtual void CleanUp();

    BasePopup* Current() const { return popups.empty() ? nullptr : popups.back(); }
    bool Initialized() const { return initialized; }
    const std::list<BasePopup*>& Stack() const { return popups; }
    const std::vector<BasePopup*>& AllPopups() const { return allPopups; }
    int BaseOrder() const;

    template <class T>
    void Show(bool animated = true, ShowAction showAction = ShowAction::DoNothing,
              std::any data = {}) {
        if (BasePopup* popup = Find(typeid(T))) Show(*popup, animated, showAction, data);
    }
    // Throws std::out_of_range naming "showAction" for a value outside the
    // three while a popup is on top, before anything changes.
    void Show(BasePopup& popup, bool animated = true, ShowAction showAction = ShowAction::DoNothing,
              const std::any& data = {});

    template <class T>
    void Dismiss(bool animated = true) {
        if (BasePopup* popup = Find(typeid(T))) Dismiss(*popup, animated);
    }
    void DismissCurrent(bool animated = true);
    // Takes it out of the stack and dismisses it; the new top resumes,
    // always animated. A popup not in the stack is left alone.
    void Dismiss(BasePopup& popup, bool animated = true);

    // Throws std::out_of_range for a class with no instance.
    template <class T>
    T& GetPopup() const {
        auto it = popupDict.find(std::type_index(typeid(T)));
        if (it == popupDict.end()) throw std::out_of_range("no popup of that class");
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* TryGetPopup() const {
        auto it = popupDict.find(std::type_index(typeid(T)));
        return it == popupDict.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    // Logs "Cannot find that popup!" when there is none.
    BasePopup* Find(const std::type_info& type) const;
    void Reorder();
    void AddLast(BasePopup& popup);
    bool Remove(BasePopup& popup);
    void RemoveLast();

    Platform::Canvas* canvas = nullptr;
    std::vector<BasePopup*> allPopups;
    std::map<std::type_index, BasePopup*> popupDict;
    std::list<BasePopup*> popups;
    bool initialized = false;
};

}  // namespace Vantoril::UI::Popups
