// What counts as a change of a watched file: written, removed, made where
// none was; and that each change is told once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/files/FileWatch.hpp"
#include "platform/files/ScratchDirectory.hpp"

namespace {

namespace fs = std::filesystem;

// The change runs between two polls of the watch and is handed the path of level.json; a case that
// wants the other watched file reaches it through the parent directory.
struct ChangeCase {
    const char* name;
    std::function<void(const fs::path& watched)> change;
};

// googletest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

// Built anew for each case, so a file that one case removes or replaces is back for the next.
class FileWatchTest : public ::testing::TestWithParam<ChangeCase> {
protected:
    void SetUp() override {
        watched = scratch.Path() / "level.json";
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // watch is made.
        std::ofstream(watched) << R"({"name": "Level"})";
    }
    Testing::ScratchDirectory scratch;
    fs::path watched;
};

TEST_P(FileWatchTest, IsToldOnce) {
    // other.json does not exist yet: the watch starts with one missing and one present file, and
    // the first poll shows that being missing is not itself a change.
    Platform::FileWatch watch({scratch.Path() / "other.json", watched});
    EXPECT_FALSE(watch.Changed());
    GetParam().change(watched);
    EXPECT_TRUE(watch.Changed());
    EXPECT_FALSE(watch.Changed());
}

INSTANTIATE_TEST_SUITE_P(Changes, FileWatchTest,
                         ::testing::Values(
                             // Within the file system's time resolution: the new size tells.
                             ChangeCase{"WrittenLonger",
                                        [](const fs::path& file) {
                                            const auto before = fs::last_write_time(file);
                                            std::ofstream(file)
                                                << R"({"name": "Level", "layer": 2})";
                                            // Has to follow the closed stream, as writing stamps a
                                            // new time. The modification times are then equal, and
                                            // the sizes are 17 bytes before and 29 after.
                                            fs::last_write_time(file, before);
                                        }},
                             ChangeCase{"WrittenSameSize",
                                        [](const fs::path& file) {
                                            std::ofstream(file) << R"({"name": "Lever"})";
                                            // Both texts are 17 bytes long, so the time is moved a
                                            // whole second on, which even a coarse file system
                                            // clock can tell apart.
                                            fs::last_write_time(file, fs::last_write_time(file) +
                                                                          std::chrono::seconds(1));
                                        }},
                             // How editors save: a new file renamed over the old one.
                             ChangeCase{"ReplacedByRename",
                                        [](const fs::path& file) {
                                            // Made beside the old file, so that the rename stays
                                            // within one file system; across two it would fail.
                                            const fs::path fresh =
                                                file.parent_path() / "level.json.tmp";
                                            std::ofstream(fresh) << R"({"name": "Level 2"})";
                                            fs::rename(fresh, file);
                                        }},
                             ChangeCase{"Removed", [](const fs::path& file) { fs::remove(file); }},
                             ChangeCase{"MadeWhereNoneWas",
                                        [](const fs::path& file) {
                                            // Leaves level.json alone and creates the path that
                                            // was missing when the watch was made.
                                            std::ofstream(file.parent_path() / "other.json")
                                                << "{}";
                                        }}),
                         [](const auto& info) { return info.param.name; });

TEST(FileWatchNothing, AnEmptyWatchNeverChanges) {
    Platform::FileWatch watch;
    EXPECT_FALSE(watch.Changed());
}

}  // namespace
