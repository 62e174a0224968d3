#pragma once

namespace Vantoril::GameCore {

// Makes LauncherStartUp, LoadingScreen and LoadingBlockerCanvas known to
// templates. Calling again is harmless.
void RegisterStartUpComponents();

}  // namespace Vantoril::GameCore
