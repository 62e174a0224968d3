#pragma once
// Opens a link the way the desktop does, never through a shell: with a
// window on a real display the link goes to SDL_OpenURL; headless (no video,
// or the offscreen or dummy drivers) nothing is launched. Either way each
// opened link is recorded, so tests and headless reports see it.
//
// Only links of the schemes "market", "https" and "http" with no spaces or
// control characters are opened; anything else is refused with an error line
// naming what is wrong.
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class LinkOpener {
public:
    // The application's identifier as a store knows it.
    static constexpr const char* kPackageIdentifier = "com.vantoril.lurkwood";
    static std::string PackageIdentifier() { return kPackageIdentifier; }

    // True when the link was accepted (recorded, and handed to the desktop
    // when there is one).
    static bool Open(std::string_view url);
    // Why a link would be refused; empty when it would be opened.
    static std::string Problem(std::string_view url);

    static std::vector<std::string> Opened();
    static void ClearRecord();
};

}  // namespace Platform
