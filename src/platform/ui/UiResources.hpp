#pragma once
// What every interface shares: the atlas, the typeface and the drawn pictures.
// Finding and opening the fonts takes a while, so one set serves a process
// (Shared); the atlas only grows, and the renderer follows it by version.
#include <memory>

#include "platform/ui/Font.hpp"
#include "platform/ui/UiAtlas.hpp"
#include "platform/ui/UiSprites.hpp"

namespace Platform {

class UiResources {
public:
    UiResources();  // throws std::runtime_error when no font can be found

    static std::shared_ptr<UiResources> Shared();

    UiAtlas& Atlas() { return atlas; }
    const Font& Typeface() const { return *font; }
    const UiSprites& Sprites() const { return sprites; }
    UiSprites& Sprites() { return sprites; }

private:
    UiAtlas atlas;
    std::unique_ptr<Font> font;
    UiSprites sprites;
};

}  // namespace Platform
