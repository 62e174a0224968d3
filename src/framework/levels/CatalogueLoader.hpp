#pragma once
// Reads the catalogue record and every chapter and level record it names:
//
//   catalogue.json          {"chapterData": ["chapters/Chapter_1", ...]}
//   chapters/Chapter_1.json {"id": "chapter_1", "icon": "...", "requiredStar": 0,
//                            "tutLevels": ["levels/records/Tutorial_1_1", ...],
//                            "levelData": ["levels/records/Level_1_01", ...]}
//   levels/records/...json  {"id": "1_01", "time": 30, ..., "levelTemplate": "levels/Level_1_01"}
//
// Every fault is a RecordError naming the file and the field: a missing or
// malformed file, a wrong or unknown field, a level listed twice, a tutorial
// flag that does not match the list it is in, a chapter whose tutorials lead
// nowhere, a catalogue without a single ordinary level.
#include <memory>
#include <string_view>

#include "framework/levels/LevelManager.hpp"
#include "framework/levels/RecordFiles.hpp"

namespace Vantoril::LevelSystem {

class CatalogueLoader {
public:
    static constexpr std::string_view kCatalogueName = "catalogue";

    // The catalogue, not yet initialised.
    static std::unique_ptr<LevelManager> Load(const Records::RecordFiles& files,
                                              std::string_view name = kCatalogueName);
};

}  // namespace Vantoril::LevelSystem
