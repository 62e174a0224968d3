#pragma once
// The first tutorial: walk to one spot, then to a second. Its win is also the
// completion of the game's first tutorial step, which analytics hears of.
//
// Authored fields: "moveHereArea1", "moveHereArea2" (TutMoveHereArea).
#include "game/views/TutorialLevel.hpp"

namespace Platform {
class FieldReader;
}

namespace Lurkwood::Views {

class TutMoveHereArea;

class TutLevel1 final : public TutorialLevel {
public:
    TutMoveHereArea* moveHereArea1 = nullptr;
    TutMoveHereArea* moveHereArea2 = nullptr;

    void Read(Platform::FieldReader& fields);

protected:
    void SetUpScript() override;
    void BeforeLevelWin() override;

private:
    void OnEnterArea1();
    void OnEnterArea2();
};

}  // namespace Lurkwood::Views
