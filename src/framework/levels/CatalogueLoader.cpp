/*
 * Builds the whole level catalogue top down: Load reads the list of chapters, LoadChapter reads
 * one chapter and its two level lists, and LoadLevel turns one record into a LevelData. Each
 * parent takes ownership of the finished children, up to the LevelManager that is returned. The
 * place that names a record is passed down with it. Two listing maps live for one Load and catch
 * repeated chapters and levels.
 */
#include "framework/levels/CatalogueLoader.hpp"

#include <map>
#include <string>
#include <vector>

#include "framework/levels/RecordError.hpp"
#include "framework/levels/RecordReader.hpp"

namespace Vantoril::LevelSystem {

namespace {

using Records::RecordFiles;
using Records::RecordReader;

// Where each record was first listed, so a second listing can say where the
// first one is: one record in two places would be numbered twice.
using Listings = std::map<std::string, std::string, std::less<>>;

std::string Listing(const RecordReader& fields, const std::string& field) {
    return fields.File() + " field '" + field + "'";
}

void CheckListedOnce(Listings& listings, const RecordReader& fields, const std::string& field,
                     const std::string& name, const char* kind) {
    // emplace leaves an existing entry untouched, so on a repeat `it` still points at the first
    // listing, which is the place the message needs.
    const auto [it, added] = listings.emplace(name, Listing(fields, field));
    if (!added)
        fields.Fail(
            field, std::string(kind) + " record '" + name + "' is already listed at " + it->second);
}

std::unique_ptr<LevelData> LoadLevel(const RecordFiles& files, const std::string& name,
                                     const std::string& namedBy) {
    // `namedBy` is the file and field that listed this record, handed on to the read together with
    // the name.
    const auto document = files.Read(name, namedBy);
    RecordReader fields(files.DisplayPath(name), *document);
    LevelData::Authored authored;
    authored.Read(fields);
    fields.CheckAllRead();
    return std::make_unique<LevelData>(std::move(authored));
}

ChapterData::Levels LoadLevels(const RecordFiles& files, RecordReader& chapter, const char* key,
                               bool tutorials, Listings& listed) {
    std::vector<std::string> names;
    // Only the tutorial list may be left out. An ordinary list must be present but may be empty,
    // as in a chapter without levels yet.
    if (!chapter.Field(key, names) && !tutorials) chapter.Fail(key, "missing required field");
    ChapterData::Levels levels;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string field = std::string(key) + "[" + std::to_string(i) + "]";
        // Checked before the record is read, so a repeated level is reported as such and not
        // loaded a second time.
        CheckListedOnce(listed, chapter, field, names[i], "level");
        auto level = LoadLevel(files, names[i], Listing(chapter, field));
        // The level's own flag has to agree with the list it stands in, because LevelData picks
        // its storage key and its star accounting by that flag, not by the list.
        if (level->Tutorial() != tutorials)
            chapter.Fail(
                field, "level record '" + names[i] + "' is " +
                           (tutorials ? "not marked" : "marked") +
                           " as a tutorial (\"tutorial\": " + (tutorials ? "false" : "true") + ")");
        levels.push_back(std::move(level));
    }
    return levels;
}

std::unique_ptr<ChapterData> LoadChapter(const RecordFiles& files, const std::string& name,
                                         const std::string& namedBy, Listings& listedLevels) {
    const auto document = files.Read(name, namedBy);
    RecordReader fields(files.DisplayPath(name), *document);
    ChapterData::Authored authored;
    authored.Read(fields);
    auto tutorials = LoadLevels(files, fields, "tutLevels", true, listedLevels);
    auto levels = LoadLevels(files, fields, "levelData", false, listedLevels);
    // Must come after both LoadLevels calls: Authored::Read does not touch "tutLevels" and
    // "levelData", so an earlier check would find them unread.
    fields.CheckAllRead();
    if (!tutorials.empty() && levels.empty())
        fields.Fail("levelData",
                    "a chapter with tutorial levels needs an ordinary level for "
                    "the last tutorial to lead to");
    return std::make_unique<ChapterData>(std::move(authored), std::move(tutorials),
                                         std::move(levels));
}

}  // namespace

std::unique_ptr<LevelManager> CatalogueLoader::Load(const RecordFiles& files,
                                                    std::string_view name) {
    const auto document = files.Read(name);
    RecordReader fields(files.DisplayPath(name), *document);
    std::vector<std::string> names;
    fields.Required("chapterData", names);
    fields.CheckAllRead();
    if (names.empty()) fields.Fail("chapterData", "the catalogue needs at least one chapter");

    Listings listedChapters;
    // Shared by all chapters and by both lists of each, so a level may appear once in the whole
    // catalogue, not once per chapter.
    Listings listedLevels;
    std::vector<std::unique_ptr<ChapterData>> chapters;
    bool anyLevel = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string field = "chapterData[" + std::to_string(i) + "]";
        CheckListedOnce(listedChapters, fields, field, names[i], "chapter");
        chapters.push_back(LoadChapter(files, names[i], Listing(fields, field), listedLevels));
        // Tutorials do not count here. Chapters with 0, 0 and 5 ordinary levels pass, while a
        // catalogue whose chapters are all empty is refused below.
        anyLevel = anyLevel || !chapters.back()->LevelData().empty();
    }
    if (!anyLevel)
        fields.FailRecord("no chapter lists an ordinary level, so there is nothing to play");
    return std::make_unique<LevelManager>(std::move(chapters));
}

}  // namespace Vantoril::LevelSystem
