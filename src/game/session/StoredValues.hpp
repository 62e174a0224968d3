#pragma once
// The content of a storage file as JSON, every value with its stored kind,
// since the kind survives saves and a report should show an int32 apart from
// an int64 or a float: {"star": {"type": "int32", "value": 3}, ...}. A node
// is {"type": "node", "value": {...}} with the same shape inside. A key or
// text that is not UTF-8 shows its stray bytes as \xNN (and its
// backslashes doubled); any other text shows as it is.
#include <nlohmann/json.hpp>

#include "framework/data/PersistentData.hpp"

namespace Lurkwood::Session {

nlohmann::json StoredValues(const Vantoril::DataStorage::PersistentData& data);

}  // namespace Lurkwood::Session
