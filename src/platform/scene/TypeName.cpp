/*
 * Turns compiler type names into readable ones: QualifiedTypeName demangles, and the other two
 * reshape its result.
 */
#include "platform/scene/TypeName.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Platform {

std::string QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates the text with malloc, hence std::free as the deleter. On failure
    // the raw name is returned instead.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string DottedTypeName(const std::type_info& type) {
    std::string name = QualifiedTypeName(type);
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

std::string ShortTypeName(const std::type_info& type) {
    std::string name = QualifiedTypeName(type);
    // Strip namespaces, but not inside template arguments.
    const std::size_t angle = name.find('<');
    // The search runs backwards from the first '<': "A::B<C::D>" is cut at the first "::" and
    // gives "B<C::D>".
    const std::size_t cut = name.rfind("::", angle == std::string::npos ? name.size() : angle);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

}  // namespace Platform
