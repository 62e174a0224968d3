// Where the player's data lives, and that it is there when asked for.
#include "platform/files/DataDirectory.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/files/FileError.hpp"
#include "platform/files/ScratchDirectory.hpp"

namespace {

using Platform::DataDirectory;
using Platform::FileError;

// Puts an environment variable back as it was.
class SavedVariable {
public:
    // Only the pointer to the name is kept, so it must outlive this object; the string literals
    // used here do. The value is copied, because a later setenv may invalidate what getenv
    // returned.
    explicit SavedVariable(const char* name) : name(name) {
        if (const char* value = std::getenv(name)) saved = value;
    }
    ~SavedVariable() {
        if (saved)
            ::setenv(name, saved->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Null removes the variable, which is a different case from setting it to an empty string.
    void Set(const char* value) const {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

private:
    const char* name;
    // Holds no value when the variable was unset, in which case the destructor unsets it again.
    std::optional<std::string> saved;
};

class DataDirectoryTest : public ::testing::Test {
protected:
    // The override is static and outlives a test object, so it is cleared on both sides of each
    // test.
    void SetUp() override { DataDirectory::ClearOverride(); }
    void TearDown() override { DataDirectory::ClearOverride(); }

    Testing::ScratchDirectory scratch;
    // These members are destroyed after TearDown and put both variables back, even when a test has
    // failed.
    SavedVariable dataHome{"XDG_DATA_HOME"};
    SavedVariable home{"HOME"};
};

TEST_F(DataDirectoryTest, FollowsXdgDataHomeThenHome) {
    // Named strings, because the cases keep only c_str() pointers into them.
    const std::string xdg = (scratch.Path() / "xdg").string();
    const std::string homeDir = (scratch.Path() / "home").string();
    const auto fromXdg = scratch.Path() / "xdg" / "lurkwood";
    const auto fromHome = scratch.Path() / "home" / ".local" / "share" / "lurkwood";
    struct Case {
        const char* xdgValue;
        std::filesystem::path expected;
    };
    // A relative XDG_DATA_HOME is invalid by the base directory rules.
    const Case cases[] = {
        {xdg.c_str(), fromXdg}, {nullptr, fromHome}, {"", fromHome}, {"relative/data", fromHome}};
    // HOME is valid throughout, so the first case also shows that XDG_DATA_HOME wins when both are
    // usable.
    home.Set(homeDir.c_str());
    for (const auto& c : cases) {
        // A null value must not reach the trace as a C string, hence the stand-by text.
        SCOPED_TRACE(c.xdgValue ? c.xdgValue : "(unset)");
        dataHome.Set(c.xdgValue);
        EXPECT_EQ(DataDirectory::Resolve(), c.expected);
    }
}

TEST_F(DataDirectoryTest, PathCreatesTheDirectoryWithItsParentsPrivately) {
    home.Set((scratch.Path() / "home").c_str());
    dataHome.Set(nullptr);
    const auto directory = DataDirectory::Path();
    EXPECT_EQ(directory, scratch.Path() / "home" / ".local" / "share" / "lurkwood");
    EXPECT_TRUE(std::filesystem::is_directory(directory));
    struct stat info {};
    ASSERT_EQ(::stat(directory.c_str(), &info), 0);
    // Owner access only: no permission bits for the group or others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(DataDirectory::Path(), directory) << "a second call finds it in place";
}

TEST_F(DataDirectoryTest, OverrideWinsAndIsMadeAbsolute) {
    dataHome.Set((scratch.Path() / "xdg").c_str());
    const auto previous = std::filesystem::current_path();
    // The relative override is given while the scratch directory is current, and the old directory
    // is restored before Path runs. Finding the result under scratch shows that the path was made
    // absolute when set, not when used.
    std::filesystem::current_path(scratch.Path());
    DataDirectory::SetOverride("saves/here");
    std::filesystem::current_path(previous);
    EXPECT_EQ(DataDirectory::Path(), scratch.Path() / "saves" / "here");
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Path() / "saves" / "here"));
    // Without the override the environment decides again, and Resolve follows XDG_DATA_HOME.
    DataDirectory::ClearOverride();
    EXPECT_EQ(DataDirectory::Resolve(), scratch.Path() / "xdg" / "lurkwood");
    EXPECT_THROW(DataDirectory::SetOverride(""), std::invalid_argument);
}

TEST_F(DataDirectoryTest, ADirectoryThatCannotBeCreatedIsAnErrorNamingIt) {
    // A regular file stands where a parent directory is needed, so creation fails with ENOTDIR,
    // whose text is checked below.
    Testing::WriteBytes(scratch.Path() / "file", {1});
    const auto wanted = scratch.Path() / "file" / "lurkwood";
    DataDirectory::SetOverride(wanted);
    try {
        DataDirectory::Path();
        FAIL() << "a directory below a regular file was reported as created";
    } catch (const FileError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(wanted.string()), std::string::npos) << message;
        EXPECT_NE(message.find("Not a directory"), std::string::npos) << message;
    }
}

// Anyone who can write the directory can put a link where the save goes.
TEST_F(DataDirectoryTest, ADirectoryOtherUsersCanWriteIsRefusedByName) {
    const auto shared = scratch.Path() / "shared";
    std::filesystem::create_directory(shared);
    DataDirectory::SetOverride(shared);
    // Writable by group and others, by the group alone, by others alone, and by everyone with the
    // sticky bit, as /tmp usually is: each one is enough for refusal. The trace prints the mode in
    // decimal, so 0777 appears as 511.
    for (const unsigned mode : {0777u, 0770u, 0702u, 01777u}) {
        SCOPED_TRACE(mode);
        // chmod is not subject to the umask, so the directory gets exactly this mode.
        ASSERT_EQ(::chmod(shared.c_str(), mode), 0);
        try {
            DataDirectory::Path();
            ADD_FAILURE() << "a directory others can write was accepted";
        } catch (const FileError& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the start, so the message must
            // begin with this text but may go on after it.
            EXPECT_EQ(
                message.rfind(
                    "Refusing data directory " + shared.string() + ": other users can write it", 0),
                0u)
                << message;
        }
    }
    ASSERT_EQ(::chmod(shared.c_str(), 0755), 0);
    EXPECT_EQ(DataDirectory::Path(), shared) << "readable by others is fine";
}

}  // namespace
