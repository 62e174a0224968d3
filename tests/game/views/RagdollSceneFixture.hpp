#pragma once
// The ragdoll character in a level's worth of physics: the shipped figure
// (prefabs/ragdoll) on a floor, with the HUD joystick steered by script and
// the camera rig, initialised as the ragdoll level initialises it. Frames are
// fixed steps, so seconds are exact.
#include <memory>

#include "PlayerSceneFixture.hpp"
#include "game/GameComponents.hpp"
#include "game/views/HandContact.hpp"
#include "game/views/Player.hpp"
#include "game/views/RagdollController.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateLibrary.hpp"

namespace GameViewsTests {

using Lurkwood::Views::HandContact;
using Lurkwood::Views::RagdollController;
using RagdollPlayer = Lurkwood::Views::Player;

class RagdollSceneTest : public PlayerSceneTest {
protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        Lurkwood::RegisterGameComponents();
    }

    // The figure with its feet at `at`, initialised; the floor, HUD and rig
    // are made first.
    RagdollPlayer* Figure(const Vector3& at = {0, 0, 0}, bool withFloor = true) {
        if (withFloor) Floor();
        Lurkwood::UI::InputJoystick* joystick = Hud();
        CameraController* rig = CameraRig(0);
        rig->Cam()->transform().SetPosition({0, 12, -9});
        Platform::TemplateLibrary library(LURKWOOD_ASSET_DIR);
        GameObject* root = Platform::Instantiate(*library.Load("prefabs/ragdoll"));
        root->transform().SetPosition(at);
        auto* player = root->GetComponent<RagdollPlayer>();
        player->Initialize(joystick, &rig->Cam()->transform());
        ragdoll = player->Ragdoll();
        return player;
    }

    // A crate of the ragdoll level's kind (as tall as the figure's reach)
    // resting on the floor at (x, z), initialised.
    CanBeGrabbedObject* TallCrate(const char* name, float x, float z) {
        CanBeGrabbedObject* prop = Crate(name, x, z);
        prop->transform().SetPosition({x, 0.75f, z});
        prop->transform().SetLocalScale({1, 1.5f, 1});
        return prop;
    }

    // Leaves the controller to the test: the player no longer feeds it the
    // joystick or reaches and releases for it.
    void ControllerOnly() { ragdoll->GetComponentInParent<RagdollPlayer>()->SetEnabled(false); }

    Vector3 HipPosition() const { return ragdoll->hip->transform().Position(); }
    // Degrees between the hip's up axis and the world's.
    float HipTilt() const { return Angle(ragdoll->hip->transform().Up(), Vectors::Up); }

    RagdollController* ragdoll = nullptr;
};

}  // namespace GameViewsTests
