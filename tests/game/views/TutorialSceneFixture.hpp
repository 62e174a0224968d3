#pragma once
// A shipped tutorial template in a scene of its own, played frame by frame:
// the joystick is steered from the test, the sound manager is registered
// over the silent backend (so the feedback of a step can be heard), and the
// level gets a record of a one-tutorial chapter with a storage file and an
// analytics recorder of its own.
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/analytics/Analytics.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/core/SoundManager.hpp"
#include "framework/levels/ProgressionFixture.hpp"
#include "game/GameComponents.hpp"
#include "game/session/RecordingAnalytics.hpp"
#include "game/views/TutorialLevel.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "platform/time/Time.hpp"

namespace GameViewsTests {

class TutorialSceneTest : public Testing::ProgressionTest {
protected:
    static constexpr float kTutStep = 0.02f;

    void SetUp() override {
        Platform::Screen::Reset();
        ProgressionTest::SetUp();
        Platform::Input::Reset();
        engine->Clock().fixedDeltaTime = kTutStep;
        backend = &Platform::Audio::UseNullBackend();
        std::vector<std::unique_ptr<Vantoril::AnalyticsSystem::IAnalytics>> providers;
        providers.push_back(std::make_unique<Lurkwood::Session::RecordingAnalytics>(
            reports, [] { return Platform::Time::GameTime(); }));
        Vantoril::AnalyticsSystem::Analytics::Reset(std::move(providers));
        Lurkwood::RegisterGameComponents();

        sound = Create("Sound")->AddComponent<Vantoril::GameCore::SoundManager>();
        sound->tutFeedback = std::make_shared<const Platform::AudioClip>(
            "tutFeedback", 8000, 1, std::vector<float>(80, 0.25f));
        Vantoril::GameCore::ServiceLocator::Register(sound);

        catalogue = Testing::MakeCatalogue({{1, 1}});
        catalogue->Initialize();
        Vantoril::GameCore::ServiceLocator::Register(catalogue.get());
    }
    void TearDown() override {
        if (level) level->CleanUp();
        Platform::Input::Reset();
        Vantoril::AnalyticsSystem::Analytics::Reset();
        ProgressionTest::TearDown();
        Platform::Audio::UseNullBackend();
        Platform::Screen::Reset();
    }

    // The template "levels/<name>" with its level component of type T,
    // initialised with the tutorial record; `edit` sees the scene first.
    template <class T>
    T* Load(const std::string& name, const std::function<void()>& edit = {}) {
        Platform::TemplateLibrary library(LURKWOOD_ASSET_DIR);
        root = Platform::Instantiate(*library.Load("levels/" + name));
        T* loaded = root->GetComponent<T>();
        if (!loaded) throw std::runtime_error(name + " has not the expected level component");
        if (edit) edit();
        level = loaded;
        level->SetLevelData(&Record());
        level->Initialize();
        level->OnGameEndEvent += {this, "end", [this](bool win) { ended.push_back(win); }};
        return loaded;
    }

    Vantoril::LevelSystem::LevelData& Record() {
        return *catalogue->ChapterData().at(0)->TutLevels().at(0);
    }

    void Seconds(float seconds) {
        StepFrames(static_cast<int>(seconds / kTutStep + 0.5f), kTutStep);
    }
    void Stick(const Platform::Vector2& tilt) { Platform::Input::SetScriptedJoystick(tilt); }
    void Still() { Platform::Input::SetScriptedJoystick({0, 0}); }
    // Tilts the stick for `seconds`, then lets go and waits a frame.
    void Walk(const Platform::Vector2& tilt, float seconds) {
        Stick(tilt);
        Seconds(seconds);
        Still();
        Seconds(kTutStep);
    }

    Platform::GameObject* Find(const std::string& name) const { return Find(*root, name); }
    template <class C>
    C* Find(const std::string& name) const {
        Platform::GameObject* object = Find(name);
        return object ? object->GetComponent<C>() : nullptr;
    }

    // How often the tutorial feedback has started since the last call.
    int Feedbacks() {
        const auto& history = backend->History();
        const int count = static_cast<int>(std::count_if(
            history.begin(), history.end(), [](const auto& v) { return v.clip == "tutFeedback"; }));
        backend->ClearHistory();
        return count;
    }
    int Reported(const std::string& moment) const {
        return static_cast<int>(std::count_if(reports->begin(), reports->end(),
                                              [&](const auto& r) { return r.moment == moment; }));
    }

    Platform::NullAudioBackend* backend = nullptr;
    Vantoril::GameCore::SoundManager* sound = nullptr;
    std::unique_ptr<Vantoril::LevelSystem::LevelManager> catalogue;
    std::shared_ptr<std::vector<Lurkwood::Session::RecordedReport>> reports =
        std::make_shared<std::vector<Lurkwood::Session::RecordedReport>>();
    Platform::GameObject* root = nullptr;
    Lurkwood::Views::TutorialLevel* level = nullptr;
    std::vector<bool> ended;

private:
    static Platform::GameObject* Find(Platform::GameObject& object, const std::string& name) {
        if (object.Name() == name) return &object;
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            if (auto* found = Find(*object.Child(i), name)) return found;
        return nullptr;
    }
};

}  // namespace GameViewsTests
