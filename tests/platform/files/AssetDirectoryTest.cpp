// Where the program finds its assets: the option, then the variable, then
// beside the program; a place named by the user that holds no assets is an
// error naming it, never a silent fall back to somewhere else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/files/AssetDirectory.hpp"

namespace {

using Platform::AssetDirectory;
using Platform::AssetDirectoryError;

class AssetDirectoryTest : public ::testing::Test {
protected:
    // The process id in the name keeps test programs running side by side out of each other's
    // files. Two places are prepared: "good" holds the marker file, "empty" exists without it. The
    // variable is cleared so that the caller's environment cannot decide a result.
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("lurkwood-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "good");
        std::ofstream(root / "good" / AssetDirectory::kMarker) << "{}";
        std::filesystem::create_directories(root / "empty");
        unsetenv(AssetDirectory::kEnvironment);
    }
    void TearDown() override {
        unsetenv(AssetDirectory::kEnvironment);
        std::filesystem::remove_all(root);
    }
    // Gives the error's text, or an empty string when Find succeeds, so the text searches in the
    // tests then fail.
    std::string Error(const std::filesystem::path& chosen,
                      const std::vector<std::filesystem::path>& beside) {
        try {
            AssetDirectory::Find(chosen, beside);
        } catch (const AssetDirectoryError& e) {
            return e.what();
        }
        return "";
    }
    std::filesystem::path root;
};

TEST_F(AssetDirectoryTest, TheOptionComesFirstThenTheVariable) {
    // The variable names a place without assets, yet the option wins and no error is raised.
    setenv(AssetDirectory::kEnvironment, (root / "empty").c_str(), 1);
    EXPECT_EQ(AssetDirectory::Find(root / "good", {}), root / "good");
    setenv(AssetDirectory::kEnvironment, (root / "good").c_str(), 1);
    EXPECT_EQ(AssetDirectory::Find("", {}), root / "good");
}

TEST_F(AssetDirectoryTest, APlaceTheUserNamedWithoutAssetsIsAnError) {
    const std::string byOption = Error(root / "empty", {"."});
    EXPECT_NE(byOption.find("--asset-dir"), std::string::npos) << byOption;
    EXPECT_NE(byOption.find((root / "empty").string()), std::string::npos) << byOption;
    // This place does not exist at all, whereas the one above exists but lacks the marker.
    setenv(AssetDirectory::kEnvironment, (root / "missing").c_str(), 1);
    const std::string byVariable = Error("", {"."});
    EXPECT_NE(byVariable.find("$LURKWOOD_ASSETS"), std::string::npos) << byVariable;
    EXPECT_NE(byVariable.find("missing"), std::string::npos) << byVariable;
}

TEST_F(AssetDirectoryTest, BesideTheProgramInOrderOrAnErrorListingWhereItLooked) {
    const auto program = AssetDirectory::ProgramDirectory();
    ASSERT_FALSE(program.empty());
    // Places beside the program are given relative to its directory, so the scratch path is
    // rewritten that way. The result must equal the plain path, with any ".." steps resolved.
    const auto relative = std::filesystem::relative(root / "good", program);
    // The first entry does not exist and is passed over in favour of the second.
    EXPECT_EQ(AssetDirectory::Find("", {"no-such-folder", relative}), root / "good");
    const std::string message = Error("", {"no-such-folder"});
    EXPECT_NE(message.find("no-such-folder"), std::string::npos) << message;
    EXPECT_NE(message.find("LURKWOOD_ASSETS"), std::string::npos) << message;
}

}  // namespace
