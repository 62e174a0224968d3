#pragma once
// The second tutorial: grab a prop and drag it into a spot. The spot shows
// only while a prop is held, and the grab hint only while none is.
//
// Authored fields: "moveHereArea" (TutMoveHereArea), "grabHintText" (the
// hint object, shown or hidden as authored until the first grab).
#include <vector>

#include "game/views/TutorialLevel.hpp"

namespace Platform {
class FieldReader;
class GameObject;
}  // namespace Platform

namespace Lurkwood::Views {

class TutMoveHereArea;

class TutLevel2 final : public TutorialLevel {
public:
    TutMoveHereArea* moveHereArea = nullptr;
    Platform::GameObject* grabHintText = nullptr;

    void Read(Platform::FieldReader& fields);

    const std::vector<CanBeGrabbedObject*>& CanBeGrabbedObjects() const { return props; }

protected:
    void SetUpScript() override;

private:
    void OnPlayerGrab();
    void OnPlayerRelease();
    void OnPropEnter();

    std::vector<CanBeGrabbedObject*> props;
};

}  // namespace Lurkwood::Views
