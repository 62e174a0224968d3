/*
 * Holds no state: a level passes in its own props, ropes, record and camera rig. At set-up,
 * InitializeProps filters the level's ropes through RopesTying for each prop. At the end,
 * MainLevel takes the camera transform for the winner to face, then hands the rig and a closing
 * callback to AnnounceEnd, which finishes later.
 */
#include "game/views/LevelRules.hpp"

#include <algorithm>

#include "framework/core/Delay.hpp"
#include "framework/levels/LevelData.hpp"
#include "game/views/CameraController.hpp"
#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/Player2.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/Rope.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"

namespace Lurkwood::Views::LevelRules {

namespace {
constexpr float kEndDelaySeconds = 2.0f;
}

std::vector<Platform::Rope*> RopesTying(const CanBeGrabbedObject& prop,
                                        const std::vector<Platform::Rope*>& ropes) {
    std::vector<Platform::Rope*> tied;
    for (Platform::Rope* rope : ropes) {
        // Scene objects are compared by address, so a target that is another component of the
        // prop's object counts too. Attachments without a target are skipped, and a rope attached
        // twice to the prop is listed once.
        const bool ties =
            std::any_of(rope->attachments.begin(), rope->attachments.end(), [&prop](const auto& a) {
                return a.target && &a.target->gameObject() == &prop.gameObject();
            });
        if (ties) tied.push_back(rope);
    }
    return tied;
}

void InitializeProps(const std::vector<CanBeGrabbedObject*>& props,
                     const std::vector<Platform::Rope*>& ropes) {
    for (CanBeGrabbedObject* prop : props) prop->SetRope(RopesTying(*prop, ropes));
    for (CanBeGrabbedObject* prop : props) prop->Initialize();
}

float ForcedRemainingTime(const Vantoril::LevelSystem::LevelData* record, int star) {
    // With ThreeStar() at 30, star 3 and star 5 both give 31; a null record gives 0 whatever the
    // star.
    if (!record || star <= 0) return 0;
    if (star >= 3) return record->ThreeStar() + 1;
    if (star == 2) return record->TwoStar() + 1;
    return record->OneStar() + 1;
}

Platform::Transform* MainCameraTransform(const CameraController* rig) {
    Platform::Camera* cam = rig ? rig->Cam() : nullptr;
    return cam ? &cam->transform() : nullptr;
}

void AnnounceEnd(Platform::Component& owner, CameraController* rig, Player2* player,
                 bool reframeOnPlayer, std::function<void()> announce) {
    // Either may go before the delay ends.
    Platform::Ref<CameraController> rigRef(rig);
    Platform::Ref<Player2> playerRef(player);
    Vantoril::Utils::Delay(owner, kEndDelaySeconds, true,
                           [rigRef, playerRef, reframeOnPlayer, announce = std::move(announce)] {
                               // Resolved when the delay ends, not when it starts: a rig gone by
                               // then skips framing and zoom, yet the announcement still runs. A
                               // missing player skips only the reframing.
                               if (CameraController* r = rigRef.Get()) {
                                   if (Player2* p = reframeOnPlayer ? playerRef.Get() : nullptr)
                                       r->SetTarget(&p->transform(),
                                                    Platform::Vectors::Forward * 0.5f);
                                   r->Zoom();
                               }
                               announce();
                           });
}

}  // namespace Lurkwood::Views::LevelRules
