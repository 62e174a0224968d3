#pragma once
// A window, context or picture that cannot be made; the message says which
// and why (the driver's own words where it has some).
#include <stdexcept>

namespace Platform {

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Platform
