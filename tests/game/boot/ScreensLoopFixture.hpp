#pragma once
// The shipped game booted from its launch with a fresh save, driven through
// its screens as a player would: buttons found and pressed by name, the way
// scripts click them, and frames run until what a player waits for shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/ads/IMediation.hpp"
#include "framework/ads/OfflineMediation.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/levels/ChapterData.hpp"
#include "framework/levels/LevelData.hpp"
#include "framework/levels/LevelManager.hpp"
#include "game/boot/Game.hpp"
#include "game/ui/PopupController.hpp"
#include "game/ui/UIController.hpp"
#include "game/views/ILevel.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/ReadyServices.hpp"

namespace BootTests {

class ScreensLoop : public ::testing::Test {
protected:
    void SetUp() override {
        Lurkwood::GameOptions options;
        options.assetRoot = LURKWOOD_ASSET_DIR;
        options.services.dataDir = scratch.Path();
        options.services.analytics.push_back(std::make_unique<Testing::ReadyAnalytics>());
        options.services.mediation = MakeMediation();
        options.services.remoteConfig = MakeRemoteConfig();
        game = std::make_unique<Lurkwood::Game>(std::move(options));
        driver = std::make_unique<Platform::HeadlessDriver>(game->Engine());
    }
    void TearDown() override {
        Platform::Input::ClearScriptedJoystick();
        driver.reset();
        game.reset();
    }
    // The advertising network the game launches with: by default one that
    // never fills, as headless runs have.
    virtual std::unique_ptr<Vantoril::AdsSystem::IMediation> MakeMediation() {
        return std::make_unique<Vantoril::AdsSystem::OfflineMediation>();
    }

    virtual std::unique_ptr<Platform::IRemoteConfigService> MakeRemoteConfig() {
        return std::make_unique<Testing::ReadyRemoteConfig>();
    }

    Vantoril::LevelSystem::LevelData* Find(const std::string& id) {
        for (auto* level : game->Catalogue().LevelData())
            if (level->Id() == id) return level;
        for (auto* chapter : game->Catalogue().ChapterData())
            for (auto* tutorial : chapter->TutLevels())
                if (tutorial->Id() == id) return tutorial;
        ADD_FAILURE() << "no level " << id;
        return nullptr;
    }
    // Frames until `done` holds, at most `seconds` of them.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        int frames = 0;
        const int limit = static_cast<int>(seconds / driver->FrameTime());
        game->Run(*driver, [&] { return done() || ++frames > limit; });
        return done();
    }
    void Seconds(double seconds) {
        RunUntil([] { return false; }, seconds);
    }
    std::string LevelId() const {
        auto* level = game->Level();
        return level && level->GetLevelData() ? level->GetLevelData()->Id() : "";
    }
    // The top popup of the level's screens, or null.
    Vantoril::UI::Popups::BasePopup* Top() const {
        auto* ui = Vantoril::GameCore::ServiceLocator::TryGet<Lurkwood::UI::UIController>();
        auto* stack = ui ? ui->GetPopupController() : nullptr;
        return stack ? stack->Current() : nullptr;
    }
    template <class T>
    T* TopIs() const {
        return dynamic_cast<T*>(Top());
    }
    // A button a pointer can reach now and that would act on a click.
    Platform::Button* Reachable(const std::string& name) {
        auto* ui = Platform::UiSystem::Current();
        if (ui) ui->Refresh();
        auto* button = ui ? ui->FindButton(name) : nullptr;
        return button && button->IsActiveAndEnabled() && button->IsInteractable() ? button
                                                                                  : nullptr;
    }
    // A button a pointer can reach now, pressed as a click would.
    bool Click(const std::string& name) {
        auto* button = Reachable(name);
        return button && button->Press();
    }
    template <class T>
    T* Screen() const {
        auto* ui = Vantoril::GameCore::ServiceLocator::TryGet<Lurkwood::UI::UIController>();
        auto* stack = ui ? ui->GetPopupController() : nullptr;
        return stack ? stack->GetComponentInChildren<T>(true) : nullptr;
    }
    void Walk(Platform::Vector2 direction, double seconds) {
        Platform::Input::SetScriptedJoystick(direction);
        Seconds(seconds);
        Platform::Input::SetScriptedJoystick({0, 0});
    }

    Testing::ScratchDirectory scratch;
    std::unique_ptr<Lurkwood::Game> game;
    std::unique_ptr<Platform::HeadlessDriver> driver;
    Platform::LogCapture log;
};

}  // namespace BootTests
