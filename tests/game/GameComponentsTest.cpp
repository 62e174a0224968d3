// Every component a level or screen file may name is known after start-up
// registration.
#include <gtest/gtest.h>

#include "game/GameComponents.hpp"
#include "platform/scene/Layers.hpp"
#include "platform/templates/ComponentRegistry.hpp"

namespace {

// Registration must come first: the lookups ask the registry for each type name, and the layer
// table for two names, in the state start-up leaves them. The checks are EXPECTs, so one missing
// name does not hide the others, and the failure prints the type concerned.
TEST(GameComponentsTest, RegistersTheComponentsTemplatesName) {
    Lurkwood::RegisterGameComponents();
    Lurkwood::RegisterGameComponents();  // twice is harmless
    for (const char* type : {"Rigidbody",     "BoxCollider",
                             "Rope",          "NavMeshSurface",
                             "NavMeshAgent",  "OffMeshLink",
                             "Camera",        "AudioSource",
                             "SoundManager",  "Skin",
                             "SkinSelector",  "InputHandler",
                             "CameraExtra",   "CameraController",
                             "KeepFollow",    "InputJoystick",
                             "Player2",       "CanBeGrabbedObject",
                             "Door",          "Key",
                             "Slider",        "Canvas",
                             "RectTransform", "Image",
                             "Text",          "Button",
                             "ScrollRect",    "UiSlider"})
        EXPECT_TRUE(Platform::ComponentRegistry::Has(type)) << type;
    // The layer found by name has to equal the constant in the game's code; a table holding the
    // name under another number would fail here.
    EXPECT_EQ(Platform::Layers::NameToLayer("CanClimb"), Lurkwood::kCanClimbLayer);
    EXPECT_EQ(Platform::Layers::NameToLayer("Player"), Lurkwood::kPlayerLayer);
}

}  // namespace
