#pragma once
// Shows, of the skin models under a character, those of the current skin.
// Initialize takes the skin list from the service registry, collects every
// model below (inactive ones too) and follows skin changes until CleanUp.
//
// Authored field "colors" ("player" or "pursuer"): which of a skin record's
// colour sets dresses the figures of this character's models, so that a
// skin's colours are written once, in its record. Without it, or for a
// record without that set, the figures keep their own colours.
#include <memory>
#include <vector>

#include "framework/core/IEntity.hpp"
#include "framework/skins/Skin.hpp"
#include "framework/skins/SkinData.hpp"
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Event.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Vantoril::SkinSystem {

class SkinSelector : public Platform::Component, public GameCore::IEntity {
public:
    enum class Wearer { None, Player, Pursuer };

    void Read(Platform::FieldReader& fields);
    Wearer Colors() const { return colors; }
    void SetColors(Wearer wearer) { colors = wearer; }

    ~SkinSelector() override;
    void OnDestroy() override;

    void Initialize() override;
    void CleanUp() override;
    // Shows the manager's current skin.
    void ApplyCurrent();
    // Every model's aim point follows `followed` at `offset`.
    void SetTarget(Platform::GameObject* followed, const Platform::Vector3& offset);

    const std::vector<Skin*>& Skins() const { return skins; }
    SkinDataManager* Manager() const;

    // The model now shown, or null when none shows the skin.
    Platform::Event<Skin*> OnChanged;

private:
    void OnSkinChanged(SkinData& skin);
    void Show(const SkinData* skin);
    void Dress(const Skin& model) const;

    SkinDataManager* manager = nullptr;
    std::weak_ptr<Platform::LifeToken> managerAlive;
    std::vector<Skin*> skins;
    Wearer colors = Wearer::None;
};

}  // namespace Vantoril::SkinSystem
