#pragma once
// Reads the skin list and every skin record it names:
//
//   skins/SkinList.json  {"skinData": ["skins/Normal", "skins/Mirel", ...]}
//   skins/Normal.json    {"id": "normal", "name": "Normal", "isDefault": true, "icon": "..."}
//
// Every fault is a RecordError naming the file and the field: a missing or
// malformed file, a wrong or unknown field, a skin listed twice, two skins
// with one id (their storage keys would collide), and a list without exactly
// one default skin (the current skin falls back to it).
#include <memory>
#include <string_view>

#include "framework/levels/RecordFiles.hpp"
#include "framework/skins/SkinDataManager.hpp"

namespace Vantoril::SkinSystem {

class SkinListLoader {
public:
    static constexpr std::string_view kSkinListName = "skins/SkinList";

    // The list, not yet initialised.
    static std::unique_ptr<SkinDataManager> Load(const Records::RecordFiles& files,
                                                 std::string_view name = kSkinListName);
};

}  // namespace Vantoril::SkinSystem
