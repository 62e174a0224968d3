#pragma once
#include <string>
#include <typeinfo>

namespace Platform {

// The readable, fully qualified name of a type, with the namespaces joined by
// points as players and logs expect: "Vantoril.GameCore.Runner".
std::string DottedTypeName(const std::type_info& type);
// The same with C++ separators: "Vantoril::GameCore::Runner".
std::string QualifiedTypeName(const std::type_info& type);
// The last segment only: "Runner".
std::string ShortTypeName(const std::type_info& type);

}  // namespace Platform
