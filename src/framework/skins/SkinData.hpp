#pragma once
// One skin: its id (its storage key), the name analytics reports, whether it
// is the default, and its picture. Whether it is unlocked is stored under
// "skin_unlock_" + id; the default skin counts as unlocked without that.
#include <optional>
#include <string>

#include "framework/levels/RecordReader.hpp"
#include "platform/math/Math.hpp"
#include "platform/scene/Event.hpp"

namespace Vantoril::SkinSystem {

class SkinDataManager;

// The colours one skin dresses a figure in, slot by slot, as a figure's
// model reads them: "skinColor", "topColor", "bottomColor", "shoeColor",
// "hairColor", "accentColor".
struct FigureColors {
    Platform::Color skinColor{0.95f, 0.76f, 0.56f, 1};
    Platform::Color topColor{1.0f, 0.82f, 0.25f, 1};
    Platform::Color bottomColor{0.23f, 0.43f, 0.65f, 1};
    Platform::Color shoeColor{0.25f, 0.2f, 0.2f, 1};
    Platform::Color hairColor{0.36f, 0.23f, 0.16f, 1};
    Platform::Color accentColor{0.9f, 0.3f, 0.25f, 1};

    void Read(Records::RecordReader& fields);
    friend bool operator==(const FigureColors&, const FigureColors&) = default;
};

class SkinData {
public:
    struct Authored {
        std::string id;
        std::string name;
        bool isDefault = false;
        std::string icon;
        // How the skin dresses the player and every pursuer; a skin
        // without them wears the figures' own colours.
        std::optional<FigureColors> playerColors;
        std::optional<FigureColors> pursuerColors;

        void Read(Records::RecordReader& fields);
    };

    explicit SkinData(Authored authored);
    SkinData(const SkinData&) = delete;
    SkinData& operator=(const SkinData&) = delete;

    const std::string& ID() const { return authored.id; }
    const std::string& Name() const { return authored.name; }
    bool IsDefault() const { return authored.isDefault; }
    const std::string& Icon() const { return authored.icon; }
    const std::optional<FigureColors>& PlayerColors() const { return authored.playerColors; }
    const std::optional<FigureColors>& PursuerColors() const { return authored.pursuerColors; }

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
