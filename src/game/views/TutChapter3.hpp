#pragma once
// The rope tutorial: props tied together by ropes move as one when the player
// drags any of them, and any prop of the group in the spot wins. The spot is
// on from the start, so a prop pushed in counts as well.
//
// Authored fields: "moveHereArea" (TutMoveHereArea).
#include <vector>

#include "game/views/TutorialLevel.hpp"

namespace Platform {
class FieldReader;
class Rope;
}  // namespace Platform

namespace Lurkwood::Views {

class TutMoveHereArea;

class TutChapter3 final : public TutorialLevel {
public:
    TutMoveHereArea* moveHereArea = nullptr;

    void Read(Platform::FieldReader& fields);

    const std::vector<Platform::Rope*>& Ropes() const { return ropes; }
    const std::vector<CanBeGrabbedObject*>& CanBeGrabbedObjects() const { return props; }

protected:
    void SetUpScript() override;

private:
    void OnPropEnter();

    std::vector<Platform::Rope*> ropes;
    std::vector<CanBeGrabbedObject*> props;
};

}  // namespace Lurkwood::Views
