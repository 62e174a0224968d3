/*
 * Builds the skin manager from a list record and the skin records it names, in list order, which
 * becomes the display order. Each record is read, checked for leftover fields and tested against
 * the ids seen so far before it becomes a SkinData. The number of defaults is judged after the
 * loop, and the caller still has to call Initialize on the result.
 */
#include "framework/skins/SkinListLoader.hpp"

#include <map>
#include <string>
#include <vector>

#include "framework/levels/RecordReader.hpp"

namespace Vantoril::SkinSystem {

using Records::RecordReader;

std::unique_ptr<SkinDataManager> SkinListLoader::Load(const Records::RecordFiles& files,
                                                      std::string_view name) {
    const auto document = files.Read(name);
    RecordReader fields(files.DisplayPath(name), *document);
    std::vector<std::string> names;
    fields.Required("skinData", names);
    fields.CheckAllRead();

    std::vector<std::unique_ptr<SkinData>> skins;
    std::map<std::string, std::string, std::less<>> listedAt;  // record name -> field
    std::map<std::string, std::string, std::less<>> idOwner;   // id -> record name
    std::vector<std::string> defaults;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The path of the entry, such as skinData[2] for the third name, so that a duplicate's
        // message can point at both places.
        const std::string field = "skinData[" + std::to_string(i) + "]";
        if (const auto [it, added] = listedAt.emplace(names[i], field); !added)
            fields.Fail(field, "skin record '" + names[i] + "' is already listed at " + it->second);
        const auto skinDocument = files.Read(names[i], fields.File() + " field '" + field + "'");
        RecordReader skinFields(files.DisplayPath(names[i]), *skinDocument);
        SkinData::Authored authored;
        authored.Read(skinFields);
        skinFields.CheckAllRead();
        // Two records with different names can still share an id, which the name check above
        // cannot see.
        if (const auto [it, added] = idOwner.emplace(authored.id, names[i]); !added)
            skinFields.Fail("id", "the skin record '" + it->second + "' already has the id \"" +
                                      authored.id + "\"");
        if (authored.isDefault) defaults.push_back(names[i]);
        skins.push_back(std::make_unique<SkinData>(std::move(authored)));
    }
    if (defaults.empty())
        fields.FailRecord("no skin is marked \"isDefault\": the current skin falls back to it");
    // CurrentSkinDataId stops at the first default, so a second one would never serve as the
    // fallback.
    if (defaults.size() > 1)
        fields.FailRecord("more than one skin is marked \"isDefault\": '" + defaults[0] +
                          "' and '" + defaults[1] + "'");
    return std::make_unique<SkinDataManager>(std::move(skins));
}

}  // namespace Vantoril::SkinSystem
