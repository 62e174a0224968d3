#pragma once
// A stored value that cannot be read as the type asked for. Raised rather
// than answered with a default, so a damaged or mistyped value shows up.
#include <stdexcept>
#include <string>

namespace Vantoril::DataStorage {

class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Vantoril::DataStorage
