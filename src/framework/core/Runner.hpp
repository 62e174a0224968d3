#pragma once
#include "framework/core/Singletons.hpp"

namespace Vantoril::GameCore {

// Host of routines that must outlive scene loads (countdowns, delayed
// reloads): start them on Runner::Instance().
class Runner final : public Singletons::PersistentSingleton<Runner> {};

}  // namespace Vantoril::GameCore
