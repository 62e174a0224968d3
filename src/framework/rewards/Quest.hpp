#pragma once
// A goal counted from the event bus: one event type advances it (its payload,
// an int32, adds to or sets the count), another sets it back to 0. Once the
// goal is reached it stops listening and offers its reward. Progress is kept
// as a quest record under the quest's id; Save stores it, the caller saves
// the file.
#include <any>
#include <cstdint>
#include <string>

#include "framework/core/EventDispatcher.hpp"
#include "framework/rewards/QuestCompareType.hpp"
#include "framework/rewards/QuestDescription.hpp"
#include "framework/rewards/Reward.hpp"
#include "platform/scene/Event.hpp"

namespace Vantoril::QuestSystem {

class Quest {
public:
    struct Authored {
        std::string id;
        QuestDescription questDescription;
        Observer::EventType progressEvent = Observer::EventType::None;
        QuestCompareType questCompareType = QuestCompareType::Accumulate;
        std::int32_t required = 1;
        Observer::EventType resetEvent = Observer::EventType::None;
        Rewards::Reward reward;
    };

    explicit Quest(Authored authored);
    virtual ~Quest();
    Quest(const Quest&) = delete;
    Quest& operator=(const Quest&) = delete;

    const std::string& Id() const { return authored.id; }
    std::int32_t Current() const { return current; }
    std::int32_t Required() const { return authored.required; }
    // Current / required, clamped into 0..1.
    float Progress() const;
    const Rewards::Reward& Reward() const { return authored.reward; }
    // Throws std::logic_error for a compare type it does not know.
    bool Completed() const;
    bool Collected() const { return collected; }
    std::string Desc() const;
    bool Listening() const { return listening; }

    void Wakeup();
    // Takes the stored record when there is one.
    void Load();
    void Save() const;
    void Listen();
    void StopListen();

    // Gives the reward once the goal is reached; only once.
    virtual void GetReward();

    Platform::Event<Quest&> OnProgressChanged;
    Platform::Event<Quest&> OnCompleted;
    Platform::Event<Quest&> OnBonusReceived;

protected:
    virtual void OnProgressEvent(Observer::EventType type, const std::any& data);
    virtual void OnResetEvent(Observer::EventType type, const std::any& data);

    void SetCurrent(std::int32_t value) { current = value; }
    void SetCollected(bool value) { collected = value; }

private:
    Authored authored;
    std::int32_t current = 0;
    bool collected = false;
    bool listening = false;
};

}  // namespace Vantoril::QuestSystem
