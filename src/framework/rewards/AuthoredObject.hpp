#pragma once
// Any authored record a reward may point at. Rewards hold this base because
// an author can point one at a record that is not rewardable, and that has to
// be reported by the record's name rather than crash.
#include <string>

namespace Vantoril::Rewards {

class AuthoredObject {
public:
    explicit AuthoredObject(std::string name) : name(std::move(name)) {}
    virtual ~AuthoredObject() = default;

    // The record's name, "rewards/Gold".
    const std::string& Name() const { return name; }

private:
    std::string name;
};

}  // namespace Vantoril::Rewards
