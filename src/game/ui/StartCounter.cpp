/*
 * Writes the stored star total into a text, listening for changes only between OnEnable and
 * OnDisable.
 */
#include "game/ui/StartCounter.hpp"

#include <string>

#include "framework/core/EventDispatcher.hpp"
#include "framework/data/GameData.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/Text.hpp"

namespace Lurkwood::UI {

using Vantoril::Observer::EventDispatcher;
using Vantoril::Observer::EventListener;
using Vantoril::Observer::EventType;

namespace {
constexpr const char* kListenerTag = "StarCounter";
}

void StartCounter::Read(Platform::FieldReader& fields) {
    fields.Reference("star", star);
}

void StartCounter::OnEnable() {
    EventDispatcher::AddListener(
        EventType::StarChanged,
        EventListener(this, kListenerTag, [this](EventType, const std::any&) { Refresh(); }));
    // Changes made while this was disabled were not heard, so the number is read again at once.
    Refresh();
}

void StartCounter::OnDisable() {
    // The callback is an empty one; owner, tag and event must match those given in OnEnable.
    EventDispatcher::RemoveListener(
        EventType::StarChanged,
        EventListener(this, kListenerTag, [](EventType, const std::any&) {}));
}

void StartCounter::Refresh() {
    if (star) star->SetText(std::to_string(Vantoril::DataStorage::GameData::Star()));
}

}  // namespace Lurkwood::UI
