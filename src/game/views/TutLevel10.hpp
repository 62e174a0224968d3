#pragma once
// The ladder tutorial, two steps. First the player walks to a spot past a
// wall with a ladder lying by it; then that ladder gives way to a second one
// and the player walks to a second spot. Only the second step is celebrated.
//
// Authored fields: "goOverWallHintText" and "moveLadderHintText" (the hint
// objects of the two steps), "ladder1" and "ladder2" (Ladder, both of the
// level's own hierarchy), "moveHereArea1" and "moveHereArea2"
// (TutMoveHereArea).
#include <vector>

#include "game/views/TutorialLevel.hpp"

namespace Platform {
class FieldReader;
class GameObject;
}  // namespace Platform

namespace Lurkwood::Views {

class Ladder;
class TutMoveHereArea;

class TutLevel10 final : public TutorialLevel {
public:
    Platform::GameObject* goOverWallHintText = nullptr;
    Platform::GameObject* moveLadderHintText = nullptr;
    Ladder* ladder1 = nullptr;
    Ladder* ladder2 = nullptr;
    TutMoveHereArea* moveHereArea1 = nullptr;
    TutMoveHereArea* moveHereArea2 = nullptr;

    void Read(Platform::FieldReader& fields);

    const std::vector<CanBeGrabbedObject*>& CanBeGrabbedObjects() const { return props; }
    const std::vector<Ladder*>& Ladders() const { return ladders; }

protected:
    void SetUpScript() override;

private:
    void OnEnterArea1();
    void OnEnterArea2();
    static void Show(Platform::GameObject* object, bool shown);
    static void Show(Ladder* ladder, bool shown);

    std::vector<CanBeGrabbedObject*> props;
    std::vector<Ladder*> ladders;
};

}  // namespace Lurkwood::Views
