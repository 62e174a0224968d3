/*
 * Builds the scene, the catalogue and the level that the popup tests share, with helpers that play
 * a level to a result and read what followed. SetUp creates every popup before it initializes the
 * controller. A test calls Win or End, which swap in a fresh level and show the result over the
 * controls; after a win, SettleWin runs frames until the entry is over and the buttons answer.
 * WatchReward raises the adapter's events by hand. The reload and interstitial counts run through
 * the whole test, so repeated cases compare them before and after.
 */
#pragma once
// The result popups on a popup stack of their own over a stand-in level of a
// small catalogue (chapter 0: a tutorial and two levels; chapter 1: one level,
// locked behind 100 stars), with the advertising facade over a fake adapter.
// Interstitials pass the facade's pacing whenever the adapter has one ready,
// so each test sees exactly when a popup asks for one.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "framework/ads/AdsFixture.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/core/Timer.hpp"
#include "framework/levels/ChapterData.hpp"
#include "framework/levels/LevelData.hpp"
#include "framework/levels/ProgressionFixture.hpp"
#include "game/ui/HintPopup.hpp"
#include "game/ui/LosePopup.hpp"
#include "game/ui/MainPopup.hpp"
#include "game/ui/PopupController.hpp"
#include "game/ui/RatePopup.hpp"
#include "game/ui/Star.hpp"
#include "game/ui/WinPopup.hpp"
#include "game/views/ILevel.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace GameUiTests {

using Lurkwood::UI::HintPopup;
using Lurkwood::UI::LosePopup;
using Lurkwood::UI::PopupController;
using Lurkwood::UI::RatePopup;
using Lurkwood::UI::Star;
using Lurkwood::UI::WinPopup;
using Vantoril::LevelSystem::LevelData;
using Vantoril::UI::Popups::ShowAction;

// Carries just a record, a timer and a state. The calls that would start, end or decide a game do
// nothing, so a test moves the level on by writing `state`.
class ResultLevel final : public Lurkwood::Views::ILevel {
public:
    // `record` must not be null, since its time is read here to build the timer. The empty
    // callback means that running out of time does nothing to the level.
    explicit ResultLevel(LevelData* record)
        : record(record),
          timer(std::make_unique<Vantoril::GameCore::Timer>(record->Time(), [] {})) {}
    void Initialize() override {}
    void CleanUp() override {}
    LevelData* GetLevelData() const override { return record; }
    void SetLevelData(LevelData* data) override { record = data; }
    Vantoril::GameCore::Timer* PlayerTimer() const override { return timer.get(); }
    float StartTime() const override { return 0; }
    Lurkwood::Views::GameState State() const override { return state; }
    void ForceTimeUp() override {}
    void OnGameEnd(bool) override {}
    void ForceWin(int) override {}
    void ForceLose() override {}

    // Not owned: the record belongs to the catalogue. The timer is owned, so pointers from
    // PlayerTimer die with this level.
    LevelData* record;
    std::unique_ptr<Vantoril::GameCore::Timer> timer;
    // Result popups come up after play, hence the default; tests of a starting or running level
    // overwrite it.
    Lurkwood::Views::GameState state = Lurkwood::Views::GameState::Ended;
};

// Stands in for the level list: remembers the data it was opened with.
class LevelListStandIn final : public Vantoril::UI::Popups::BasePopup {
public:
    void BeforeShow(const std::any& data) override {
        // Opening without data counts as false, and data of a type other than bool throws.
        opened = data.has_value() ? std::any_cast<bool>(data) : false;
    }
    // Empty means never shown, which differs from false, shown without a request. Tests check
    // has_value before they read it.
    std::optional<bool> opened;
};

class ResultPopupTest : public Testing::AdsTest {
protected:
    // The ordinary levels have hint pictures.
    static std::unique_ptr<Vantoril::LevelSystem::LevelManager> MakeCatalogue() {
        using Vantoril::LevelSystem::ChapterData;
        // The id also names the assets: "c0l0" gives "levels/c0l0" and "hints/c0l0". A tutorial
        // gets no hint.
        const auto make = [](std::string id, bool tutorial) {
            LevelData::Authored authored;
            authored.id = id;
            authored.tutorial = tutorial;
            authored.levelTemplate = "levels/" + id;
            if (!tutorial) authored.hint = "hints/" + id;
            return std::make_unique<LevelData>(authored);
        };
        std::vector<std::unique_ptr<ChapterData>> chapters;
        ChapterData::Levels tutorials, first, second;
        tutorials.push_back(make("c0t0", true));
        first.push_back(make("c0l0", false));
        first.push_back(make("c0l1", false));
        second.push_back(make("c1l0", false));
        ChapterData::Authored open, locked;
        open.id = "chapter0";
        locked.id = "chapter1";
        // Out of reach in this catalogue: three stars on all four levels make 12.
        locked.requiredStar = 100;
        chapters.push_back(
            std::make_unique<ChapterData>(open, std::move(tutorials), std::move(first)));
        chapters.push_back(
            std::make_unique<ChapterData>(locked, ChapterData::Levels{}, std::move(second)));
        return std::make_unique<Vantoril::LevelSystem::LevelManager>(std::move(chapters));
    }

    void SetUp() override {
        AdsTest::SetUp();
        LoadAll();
        Ads::SetMinLevel(0);
        Ads::SetShowInterval(0);
        catalogue = MakeCatalogue();
        catalogue->Initialize();
        // The tutorial played once, so that picking a level of its chapter
        // does not send the player back to it.
        Level(0)->GainStar(0);
        // The locator is given a plain pointer; the fixture keeps ownership.
        Vantoril::GameCore::ServiceLocator::Register<Vantoril::LevelSystem::LevelManager>(
            catalogue.get());

        Platform::GameObject* root = Create("Screens");
        root->AddComponent<Platform::Canvas>();
        controller = root->AddComponent<PopupController>();
        controller->manualInitialize = true;
        BuildWin(*Create("WinPopup", root));
        BuildLose(*Create("LosePopup", root));
        hint = Create("HintPopup", root)->AddComponent<HintPopup>();
        hint->gotItBtn = MakeButton("GotIt", &hint->gameObject());
        rate = Create("RatePopup", root)->AddComponent<RatePopup>();
        list =
            Create(Lurkwood::UI::MainPopup::kLevelListName, root)->AddComponent<LevelListStandIn>();
        // A plain popup is enough here: the result popups need something to cover and to return
        // to.
        controls = Create("Controls", root)->AddComponent<Vantoril::UI::Popups::BasePopup>();
        controller->Initialize();
    }
    void TearDown() override {
        controller->CleanUp();
        // Both advertising settings are static and would carry over into later tests.
        Ads::SetMinLevel(Ads::DefaultMinLevel);
        Ads::SetShowInterval(Ads::DefaultShowInterval);
        AdsTest::TearDown();
    }

    // Level i of the catalogue's play order: c0t0, c0l0, c0l1, c1l0.
    LevelData* Level(int i) {
        const auto& chapters = catalogue->ChapterData();
        switch (i) {
            case 0:
                return chapters[0]->TutLevels()[0];
            case 1:
            case 2:
                // The ordinary levels follow the tutorial, so Level(2) reads index 1, which is
                // c0l1.
                return chapters[0]->LevelData()[static_cast<std::size_t>(i - 1)];
            // Index 3 lands here, and so does a number out of range, which yields c1l0 instead of
            // failing.
            default:
                return chapters[1]->LevelData()[0];
        }
    }
    // Plays `record` (as the current level) to its end and shows `T` over
    // the controls as the interface does, animated.
    template <class T>
    void End(LevelData* record) {
        catalogue->SetCurrentLevel(record);
        // The earlier level and its timer are destroyed here, so pointers taken from them must not
        // outlive this call.
        level = std::make_unique<ResultLevel>(record);
        Vantoril::GameCore::ServiceLocator::Unregister<Lurkwood::Views::ILevel>();
        Vantoril::GameCore::ServiceLocator::Register<Lurkwood::Views::ILevel>(level.get());
        // Puts the controls up first, so a result in a loop starts from them and not from the
        // popup left by the previous round.
        controller->Show(*controls, false);
        controller->Show<T>(true, ShowAction::DismissCurrent);
        StepFrames(20);  // grown in: its buttons take taps
    }
    void Win(LevelData* record, int stars) {
        // The temporary stars are this play's result and the gained ones go into the record. With
        // zero stars the record is left as it was.
        record->SetTempStar(stars);
        if (stars > 0) record->GainStar(stars);
        End<WinPopup>(record);
    }
    // Frames until the win popup's entry has run its course.
    void SettleWin() {
        bool began = false;
        // Waits to see the animation start and then stop. Testing for "not animating" alone would
        // end the wait before the entry had begun. The cap of 600 frames turns an endless
        // animation into a failure.
        for (int i = 0; i < 600 && !(began && !win->Animating()); ++i) {
            StepFrames(1);
            began = began || win->Animating();
        }
        // A failed ASSERT returns from this helper alone; the calling test carries on.
        ASSERT_TRUE(began && !win->Animating()) << "the win popup's entry never ended";
    }
    // A rewarded advertisement that ends with its reward, as the adapter reports it.
    void WatchReward() {
        // The reward comes before the close. A close by itself means the player left early and
        // earns nothing.
        mediation->OnRewardedUserEarnedReward.Raise();
        mediation->OnRewardedClosed.Raise();
        RunHandlers(3);
    }
    static void Tap(Platform::Button* button) { button->Press(); }
    int Reloads() const {
        int n = 0;
        // Reloading is observed through the log: the count covers the whole test, so expect a
        // running total.
        for (const auto& line : log.Texts(Platform::LogLevel::Info))
            n += line.find("Reload requested") != std::string::npos ? 1 : 0;
        return n;
    }
    int Interstitials() const { return mediation->Count("ShowInterstitial"); }
    int LitStars() const {
        int lit = 0;
        for (Star* s : win->stars) lit += s->Activated() ? 1 : 0;
        return lit;
    }

    Platform::Button* MakeButton(const char* name, Platform::GameObject* parent) {
        Platform::GameObject* o = Create(name, parent);
        o->AddComponent<Platform::RectTransform>();
        // The image is what turns grey when an advertisement is missing, so tests read Grayscale
        // from it.
        o->AddComponent<Platform::Image>();
        return o->AddComponent<Platform::Button>();
    }
    void BuildWin(Platform::GameObject& o) {
        win = o.AddComponent<WinPopup>();
        win->background = Create("Background", &o);
        win->bonusStarBtn = MakeButton("Bonus", &o);
        win->reloadBtn = MakeButton("Reload", &o);
        win->nextBtn = MakeButton("Next", &o);
        win->pauseBtn = MakeButton("List", &o);
        // The same image the tests read through the bonus button.
        win->starBtnImages = {win->bonusStarBtn->GetComponent<Platform::Image>()};
        for (int i = 0; i < 3; ++i) {
            Platform::GameObject* s = Create(("Star" + std::to_string(i)).c_str(), &o);
            auto* star = s->AddComponent<Star>();
            star->enableImage = Create("On", s);
            star->disableImage = Create("Off", s);
            win->stars.push_back(star);
        }
    }
    void BuildLose(Platform::GameObject& o) {
        lose = o.AddComponent<LosePopup>();
        lose->retryBtn = MakeButton("Retry", &o);
        lose->hintButton = MakeButton("Hint", &o);
        lose->hintImage = Create("HintImage", &o);
        // The advertisement images are the buttons' own, here and for skip, so a greyed image is a
        // greyed button.
        lose->hintAdsBtnImage = lose->hintButton->GetComponent<Platform::Image>();
        lose->skipButton = MakeButton("Skip", &o);
        lose->skipAdsBtnImage = lose->skipButton->GetComponent<Platform::Image>();
    }

    Platform::LogCapture log;
    // Declared before `level`, and so destroyed after it: the level points at a record in here.
    std::unique_ptr<Vantoril::LevelSystem::LevelManager> catalogue;
    std::unique_ptr<ResultLevel> level;
    PopupController* controller = nullptr;
    WinPopup* win = nullptr;
    LosePopup* lose = nullptr;
    HintPopup* hint = nullptr;
    RatePopup* rate = nullptr;
    LevelListStandIn* list = nullptr;
    Vantoril::UI::Popups::BasePopup* controls = nullptr;
};

}  // namespace GameUiTests
