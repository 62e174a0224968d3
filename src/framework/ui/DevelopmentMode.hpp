#pragma once
// Whether this run is a development run (the program's --dev option): the
// development panel then stays in the window instead of removing itself.
// Set once by the program before the game boots; a shipped run leaves it off.
namespace Vantoril::UI {

class DevelopmentMode {
public:
    static bool Enabled();
    static void SetEnabled(bool on);
};

}  // namespace Vantoril::UI
