#pragma once
// The parameters a character's animation set is driven by. Game code sets
// named values; the renderer (and tests) read them. A float set with a
// damping time approaches its target the way a critically damped follower
// would, so a walk blends in over a few frames instead of snapping.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/scene/Component.hpp"

namespace Platform {

class Animator final : public Component {
public:
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, std::int32_t value);
    void SetFloat(std::string_view name, float value);
    // Moves the float towards `value` over `dampTime` seconds; `deltaTime`
    // is this frame's step.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);

    // Unset parameters read as false / 0.
    bool GetBool(std::string_view name) const;
    std::int32_t GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    // Whether the parameter was ever set, of any kind: an integer set to 0
    // still counts (a trigger-like state such as "Lose").
    bool Has(std::string_view name) const;

private:
    std::map<std::string, bool, std::less<>> bools;
    std::map<std::string, std::int32_t, std::less<>> integers;
    std::map<std::string, float, std::less<>> floats;
};

// Registers Animator for templates. Calling again is harmless.
void RegisterAnimationComponents();

}  // namespace Platform
