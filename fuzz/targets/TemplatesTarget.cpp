// An authored template as a level author or a damaged checkout could leave
// it, loaded the way a level run loads one: the real prefabs next to it, the
// game's components registered. Each input is tried twice: as a level that
// instances the shipped prefabs, and as a prefab that a level instances (once
// plainly, once placed and with an override). Nothing but a TemplateError may
// come out.
#include <string>

#include "game/GameComponents.hpp"
#include "platform/log/Log.hpp"
#include "platform/templates/TemplateError.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "targets/FuzzTargets.hpp"
#include "targets/Scratch.hpp"

namespace {

// The prefab plainly, then placed and with an override: two levels, so that a
// prefab the override does not fit still loads whole in the first.
constexpr const char* kUsesPrefab = R"({"name": "Level_Fuzz", "children": [
  {"prefab": "fuzz"},
  {"prefab": "floor", "scale": [20, 1, 20]}
]})";
constexpr const char* kOverridesPrefab = R"({"name": "Level_Fuzz", "children": [
  {"prefab": "fuzz", "name": "Placed", "position": [1, 0, 2], "rotation": [0, 90, 0],
   "override": {"CanBeGrabbedObject": {"force": 120}}}
]})";

void TryLoad(const std::string& name) {
    Platform::TemplateLibrary library(LurkwoodFuzz::Scratch::Root());
    try {
        library.Load(name);
    } catch (const Platform::TemplateError&) {
    }
}

bool SetUp() {
    Platform::Log::SetConsoleEnabled(false);
    Lurkwood::RegisterGameComponents();
    LurkwoodFuzz::Scratch::CopyAssets({"prefabs"});
    LurkwoodFuzz::Scratch::Write("levels/UsesFuzz.json", kUsesPrefab);
    LurkwoodFuzz::Scratch::Write("levels/OverridesFuzz.json", kOverridesPrefab);
    return true;
}

}  // namespace

namespace LurkwoodFuzz {

void Templates(Input input) {
    static const bool ready = SetUp();
    (void)ready;
    Scratch::Write("levels/Fuzz.json", input);
    TryLoad("levels/Fuzz");
    Scratch::Write("prefabs/fuzz.json", input);
    TryLoad("levels/UsesFuzz");
    TryLoad("levels/OverridesFuzz");
}

}  // namespace LurkwoodFuzz
