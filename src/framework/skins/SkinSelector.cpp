/*
 * Keeps a character's skin models in step with the manager's current skin. Initialize finds the
 * manager, collects, binds and dresses the models and subscribes to OnSkinChanged; it shows
 * nothing itself, so ApplyCurrent is needed for the first display. Later changes arrive through
 * OnSkinChanged, and both routes end in Show. Manager checks the life token before handing out the
 * pointer, so CleanUp does not touch a manager that has been destroyed.
 */
#include "framework/skins/SkinSelector.hpp"

#include "framework/core/ServiceLocator.hpp"
#include "framework/skins/SkinDataManager.hpp"
#include "platform/render/FigureRenderer.hpp"
#include "platform/templates/ComponentRegistry.hpp"

namespace Vantoril::SkinSystem {

namespace {
using SkinListener = Platform::Listener<SkinData&>;
}  // namespace

// The skin list outlives every scene; a selector destroyed without its
// CleanUp must not stay subscribed to it. OnDestroy covers the time until the
// engine frees the object, the destructor a selector that never woke.
SkinSelector::~SkinSelector() {
    CleanUp();
}

void SkinSelector::OnDestroy() {
    CleanUp();
}

void SkinSelector::Read(Platform::FieldReader& fields) {
    fields.Enum("colors", colors, {{"player", Wearer::Player}, {"pursuer", Wearer::Pursuer}});
}

SkinDataManager* SkinSelector::Manager() const {
    const auto alive = managerAlive.lock();
    return alive && alive->alive ? manager : nullptr;
}

void SkinSelector::Initialize() {
    // Drops an earlier subscription first, so that a repeated call does not handle each change
    // twice.
    CleanUp();
    manager = GameCore::ServiceLocator::Get<SkinDataManager>();
    managerAlive = manager ? manager->Token() : std::weak_ptr<Platform::LifeToken>();
    skins = GetComponentsInChildren<Skin>(true);
    if (!manager) return;
    for (Skin* skin : skins) {
        // Bind comes first because Dress takes the colours from the bound record.
        skin->Bind(*manager);
        Dress(*skin);
    }
    manager->OnSkinChanged += SkinListener(this, &SkinSelector::OnSkinChanged);
}

void SkinSelector::Dress(const Skin& model) const {
    if (!model.Data() || colors == Wearer::None) return;
    const auto& set =
        colors == Wearer::Player ? model.Data()->PlayerColors() : model.Data()->PursuerColors();
    if (!set) return;
    // Inactive figures are included, since a model hidden now must have its colours when it is
    // toggled on later.
    for (auto* figure : model.GetComponentsInChildren<Platform::FigureRenderer>(true)) {
        figure->skinColor = set->skinColor;
        figure->topColor = set->topColor;
        figure->bottomColor = set->bottomColor;
        figure->shoeColor = set->shoeColor;
        figure->hairColor = set->hairColor;
        figure->accentColor = set->accentColor;
    }
}

void SkinSelector::CleanUp() {
    if (SkinDataManager* live = Manager())
        live->OnSkinChanged -= SkinListener(this, &SkinSelector::OnSkinChanged);
    manager = nullptr;
    managerAlive.reset();
}

void SkinSelector::ApplyCurrent() {
    SkinDataManager* live = Manager();
    Show(live ? live->CurrentSkinData() : nullptr);
}

void SkinSelector::SetTarget(Platform::GameObject* followed, const Platform::Vector3& offset) {
    for (Skin* skin : skins) skin->SetTarget(followed, offset);
}

void SkinSelector::OnSkinChanged(SkinData& skin) {
    Show(&skin);
}

void SkinSelector::Show(const SkinData* skin) {
    Skin* shown = nullptr;
    for (Skin* model : skins) {
        // Unbound models have null data, so without the null test a null skin would match and show
        // them.
        const bool match = skin && model->Data() == skin;
        model->Toggle(match);
        // When several models show the same skin, all of them are toggled on and the last is the
        // one reported.
        if (match) shown = model;
    }
    OnChanged.Raise(shown);
}

}  // namespace Vantoril::SkinSystem
