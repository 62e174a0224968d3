// The skin models under a character: which are shown for the current skin,
// following skin changes until clean-up, the aim points, and models authored
// in templates.
#include "framework/skins/SkinSelector.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SkinFixture.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateError.hpp"
#include "platform/templates/TemplateLibrary.hpp"

namespace {

using Platform::GameObject;
using Platform::Vector3;
using Vantoril::SkinSystem::Skin;
using Vantoril::SkinSystem::SkinData;
using Vantoril::SkinSystem::SkinSelector;

class SkinSelectorTest : public Testing::SkinTest {
protected:
    // A character with a normal model and two mirel models, all inactive.
    SkinSelector* MakeCharacter() {
        // The selector is added before a model exists, so it has to find the models later, when a
        // test calls Initialize.
        GameObject* character = Create("Character");
        auto* selector = character->AddComponent<SkinSelector>();
        // The element type of the list is deduced from the first entry, the one that spells out
        // std::pair; the bare braces after it convert to that type.
        for (auto [name, skin] :
             {std::pair{"Normal", &Normal()}, {"Mirel A", &Mirel()}, {"Mirel B", &Mirel()}}) {
            GameObject* model = Create(name, character);
            // With the models hidden from the start, a true in Active() must come from the
            // selector and not from the setup.
            model->SetActive(false);
            model->AddComponent<Skin>()->SetData(skin);
            models.push_back(model);
        }
        // Subscribed before Initialize runs, so a report made during Initialize would be recorded
        // too. A null skin is recorded like any other.
        selector->OnChanged +=
            Platform::Listener<Skin*>(this, "shown", [this](Skin* skin) { shown.push_back(skin); });
        return selector;
    }
    // Flags come in creation order: index 0 is the normal model, 1 and 2 are the Mirel ones.
    std::vector<bool> Active() const {
        std::vector<bool> active;
        for (const GameObject* model : models) active.push_back(model->ActiveSelf());
        return active;
    }
    Skin* ModelSkin(int i) const { return models[i]->GetComponent<Skin>(); }
    // Goes through the skin data and never touches the selector, so a change in the models
    // afterwards shows that the selector heard of it through its subscription.
    void PutOn(SkinData& skin) {
        skin.Unlock();
        skin.Apply();
    }

    // Non-owning pointers in creation order; they must not be read once their character is
    // destroyed.
    std::vector<GameObject*> models;
    std::vector<Skin*> shown;
};

// Walks through one match, two matches and no match in turn. ApplyCurrent is called by hand just
// once, for the starting skin; the later changes arrive through the subscription.
TEST_F(SkinSelectorTest, ShowsEveryModelOfTheCurrentSkinAndFollowsChanges) {
    SkinSelector* selector = MakeCharacter();
    selector->Initialize();
    EXPECT_EQ(selector->Skins().size(), 3u) << "inactive models are collected too";
    selector->ApplyCurrent();
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(shown.back(), ModelSkin(0));

    PutOn(Mirel());
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, true}));
    // back() sees the last report alone, so this does not settle whether OnChanged is raised once
    // per change or once per matching model.
    EXPECT_EQ(shown.back(), ModelSkin(2)) << "the later of two matching models";

    PutOn(Ranger());  // no model for it
    // A skin without a model hides the previous ones instead of leaving them up, and the change is
    // reported as null.
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(shown.back(), nullptr);
}

// Covers both ways a subscription ends: an explicit CleanUp, and destruction of the object without
// one.
TEST_F(SkinSelectorTest, AfterCleanUpOrDestructionSkinChangesNoLongerReachTheSelector) {
    SkinSelector* cleaned = MakeCharacter();
    cleaned->Initialize();
    cleaned->Initialize();  // again: still one subscription
    EXPECT_EQ(manager->OnSkinChanged.Count(), 1u);
    cleaned->CleanUp();
    EXPECT_EQ(manager->OnSkinChanged.Count(), 0u);
    PutOn(Mirel());
    // Stays empty only if neither Initialize nor the skin change after CleanUp raised OnChanged.
    EXPECT_TRUE(shown.empty());

    // The first character still exists; clearing the list makes the indexes refer to the second
    // character's models.
    models.clear();
    SkinSelector* forgotten = MakeCharacter();
    forgotten->Initialize();
    engine->DestroyImmediate(&forgotten->gameObject());  // without CleanUp
    // Destruction has to drop the subscription itself, or the next skin change would call into a
    // destroyed selector.
    EXPECT_EQ(manager->OnSkinChanged.Count(), 0u);
    // Ranger differs from the Mirel skin put on above, so this is a real change. There is no
    // expectation because getting through the call is the check.
    PutOn(Ranger());
}

TEST_F(SkinSelectorTest, ASelectorThatOutlivesTheSkinListCleansUpQuietly) {
    SkinSelector* selector = MakeCharacter();
    selector->Initialize();
    // Destroys the skin manager while the selector is still subscribed to it, so CleanUp has to
    // cope with an event source that is gone.
    manager.reset();
    selector->CleanUp();
    // Without a manager there is no current skin, so null is reported. The listener on OnChanged
    // still hears it, which shows that CleanUp leaves the selector's own listeners in place.
    selector->ApplyCurrent();
    EXPECT_EQ(shown.back(), nullptr);
}

TEST_F(SkinSelectorTest, SetTargetReachesEveryModelShownOrNot) {
    SkinSelector* selector = MakeCharacter();
    GameObject* head = Create("Head");
    selector->Initialize();
    // Comes after Initialize, which fills the list of skins that the target is handed to.
    // ApplyCurrent is left out on purpose of the case: no model has been chosen for display yet.
    selector->SetTarget(head, {0, 1, 0});
    for (Skin* skin : selector->Skins()) {
        EXPECT_EQ(skin->LookAtTarget(), head);
        EXPECT_EQ(skin->Offset(), Vector3(0, 1, 0));
    }
}

class SkinTemplateTest : public Testing::SkinTest {
protected:
    // The component types must be registered before a template naming them is loaded. This runs
    // before each test of the fixture, so registering must bear repetition within one process.
    void SetUp() override {
        SkinTest::SetUp();
        Vantoril::SkinSystem::RegisterSkinComponents();
    }

protected:
    std::filesystem::path Root() const { return scratch.Path() / "assets"; }
    void Write(const std::string& name, const std::string& text) const {
        const auto path = Root() / name;
        // An output stream does not create folders, so the "characters" folder has to be made
        // first. The temporary stream below closes at the end of its statement, so the text is on
        // disk before a library reads it.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
};

TEST_F(SkinTemplateTest, ModelsAuthoredInATemplateShowAndAim) {
    // Target paths start at the template's root, not at the object holding the Skin: the component
    // on Normal names its own child as "Normal/Aim".
    Write("characters/Player.json", R"({
        "name": "Player", "components": [{"type": "SkinSelector"}],
        "children": [
            {"name": "Normal", "components": [
                {"type": "Skin", "data": "normal", "target": "Normal/Aim", "offset": [0, 1, 0]}],
             "children": [{"name": "Aim"}]},
            {"name": "Mirel", "active": false, "components": [
                {"type": "Skin", "data": "mirel", "target": "Mirel/Aim"}],
             "children": [{"name": "Aim"}]},
            {"name": "Head", "position": [4, 0, 0]}
        ]})");
    Platform::TemplateLibrary library(Root());
    GameObject* player = Platform::Instantiate(*library.Load("characters/Player"));
    auto* selector = player->GetComponent<SkinSelector>();
    ASSERT_NE(selector, nullptr);
    selector->Initialize();
    selector->ApplyCurrent();
    ASSERT_EQ(selector->Skins().size(), 2u);
    EXPECT_EQ(selector->Skins()[0]->Data(), &Normal());
    EXPECT_EQ(selector->Skins()[1]->Data(), &Mirel());
    EXPECT_TRUE(player->Find("Normal")->ActiveSelf());
    EXPECT_FALSE(player->Find("Mirel")->ActiveSelf());

    selector->SetTarget(player->Find("Head"), {0, 2, 0});
    StepFrames(1);
    // Head at (4, 0, 0) plus the offset (0, 2, 0) gives (4, 2, 0). The authored offset of 1 is
    // replaced, not added, or y would be 3.
    EXPECT_EQ(player->Find("Normal/Aim")->transform().Position(), Vector3(4, 2, 0));
    EXPECT_EQ(player->Find("Mirel/Aim")->transform().Position(), Vector3(0, 0, 0))
        << "a hidden model does not aim";
}

TEST_F(SkinTemplateTest, AModelOfAnUnknownSkinIsLoggedAndNeverShown) {
    Write("characters/Odd.json", R"({"name": "Odd", "components": [{"type": "SkinSelector"}],
        "children": [{"name": "Old", "components": [{"type": "Skin", "data": "retired"}]}]})");
    Platform::TemplateLibrary library(Root());
    GameObject* odd = Platform::Instantiate(*library.Load("characters/Odd"));
    auto* selector = odd->GetComponent<SkinSelector>();
    selector->Initialize();
    selector->ApplyCurrent();
    // Old is not authored as inactive, so the selector must have hidden it for want of a match.
    EXPECT_FALSE(odd->Find("Old")->ActiveSelf());
    // An unknown id is an error in the log that names object path, component and id; loading and
    // instantiating still succeed.
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Error, "Odd/Old (Skin) shows the unknown skin retired"));
}

TEST_F(SkinTemplateTest, ASelectorDressedByAnUnknownCharacterDoesNotLoad) {
    Write("characters/Bad.json",
          R"({"name": "Bad", "components": [{"type": "SkinSelector", "colors": "monster"}]})");
    Platform::TemplateLibrary library(Root());
    try {
        // The error has to come from Load, before anything is instantiated. Catching it by hand
        // gives access to the component and field it blames.
        library.Load("characters/Bad");
        ADD_FAILURE() << "loaded";
    } catch (const Platform::TemplateError& e) {
        EXPECT_EQ(e.component, "SkinSelector");
        EXPECT_EQ(e.field, "colors");
    }
}

// A missing id is stricter than an unknown one: it stops the load, while the unknown id above is
// merely logged.
TEST_F(SkinTemplateTest, ASkinWithoutItsSkinIdDoesNotLoad) {
    Write("characters/Bad.json", R"({"name": "Bad", "components": [{"type": "Skin"}]})");
    Platform::TemplateLibrary library(Root());
    try {
        library.Load("characters/Bad");
        ADD_FAILURE() << "loaded";
    } catch (const Platform::TemplateError& e) {
        EXPECT_EQ(e.component, "Skin");
        EXPECT_EQ(e.field, "data");
    }
}

}  // namespace
