#pragma once
// One skin: its id (its storage key), the name analytics reports, whether it
// is the default, and its picture. Whether it is unlocked is stored under
// "skin_unlock_" + id; the default skin counts as unlocked without that.
#include <string>

#include "framework/levels/RecordReader.hpp"
#include "platform/scene/Event.hpp"

namespace Vantoril::SkinSystem {

class SkinDataManager;

class SkinData {
public:
    struct Authored {
        std::string id;
        std::string name;
        bool isDefault = false;
        std::string icon;

        void Read(Records::RecordReader& fields);
    };

    explicit SkinData(Authored authored);
    SkinData(const SkinData&) = delete;
    SkinData& operator=(const SkinData&) = delete;

    const std::string& ID() const { return authored.id; }
    const std::string& Name() const { return authored.name; }
    bool IsDefault() const { return authored.isDefault; }
    const std::string& Icon() const { return authored.icon; }

    SkinSystem::SkinDataManager* SkinDataManager() const { return manager; }
    void SetSkinDataManager(SkinSystem::SkinDataManager* value) { manager = value; }

    bool IsCurrent() const;
    bool Unlocked() const;

    void Initialize() {}
    // Stores the unlock, reports it, saves and raises OnUnlocked; nothing
    // when it is unlocked already. Raises the storage's save failure.
    void Unlock();
    // Asks the manager to make this the current skin (through OnSelected);
    // a locked skin that is not current asks nothing.
    void Apply();

    Platform::Event<SkinData&> OnUnlocked;
    Platform::Event<SkinData&> OnSelected;

private:
    void SetUnlocked(bool value);

    Authored authored;
    SkinSystem::SkinDataManager* manager = nullptr;
};

}  // namespace Vantoril::SkinSystem
