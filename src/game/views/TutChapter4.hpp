#pragma once
// The last tutorial: walk to a spot. Props in the level play no part in it.
//
// Authored fields: "moveHereArea" (TutMoveHereArea).
#include "game/views/TutorialLevel.hpp"

namespace Platform {
class FieldReader;
}

namespace Lurkwood::Views {

class TutMoveHereArea;

class TutChapter4 final : public TutorialLevel {
public:
    TutMoveHereArea* moveHereArea = nullptr;

    void Read(Platform::FieldReader& fields);

protected:
    void SetUpScript() override;

private:
    void OnEnterArea();
};

}  // namespace Lurkwood::Views
