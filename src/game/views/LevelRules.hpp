#pragma once
// What every kind of level does alike: ropes handed to the props they tie,
// the time a forced win reports, and the end announced two seconds later.
#include <functional>
#include <vector>

namespace Platform {
class Component;
class Rope;
class Transform;
}  // namespace Platform
namespace Vantoril::LevelSystem {
class LevelData;
}

namespace Lurkwood::Views {

class CameraController;
class CanBeGrabbedObject;
class Player2;

namespace LevelRules {

// The ropes among `ropes`, in their order, with an attachment on the prop's
// own object.
std::vector<Platform::Rope*> RopesTying(const CanBeGrabbedObject& prop,
                                        const std::vector<Platform::Rope*>& ropes);
// Every prop gets its ropes before any is initialised: initialising one
// reaches the props its ropes tie.
void InitializeProps(const std::vector<CanBeGrabbedObject*>& props,
                     const std::vector<Platform::Rope*>& ropes);

// The remaining time a forced win with `star` stars reports: a second over
// that star's threshold (0 for none, 3 and more as 3).
float ForcedRemainingTime(const Vantoril::LevelSystem::LevelData* record, int star);

// The rig's main camera, which the player turns to face on a win.
Platform::Transform* MainCameraTransform(const CameraController* rig);

// After two seconds of real time (whatever the time scale): on
// `reframeOnPlayer` the rig frames the player from half a unit ahead; the rig
// zooms; then `announce` runs. Bound to `owner`'s life.
void AnnounceEnd(Platform::Component& owner, CameraController* rig, Player2* player,
                 bool reframeOnPlayer, std::function<void()> announce);

}  // namespace LevelRules
}  // namespace Lurkwood::Views
