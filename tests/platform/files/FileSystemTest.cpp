// Durable file primitives: whole-file replacement and failures that name the
// path and the system's reason.
#include "platform/files/FileSystem.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/FileError.hpp"
#include "platform/files/ScratchDirectory.hpp"

namespace {

using Platform::Bytes;
using Platform::FileError;
using Platform::FileSystem;
using Testing::FileNames;
using Testing::ReadBytes;
using Testing::WriteBytes;

class FileSystemTest : public ::testing::Test {
protected:
    Testing::ScratchDirectory scratch;
    std::filesystem::path At(const char* name) const { return scratch.Path() / name; }
};

TEST_F(FileSystemTest, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    const auto file = At("save");
    // The first content is far longer than the second, so writing over it in place would leave old
    // bytes after the new three.
    FileSystem::WriteFileAtomically(file, Bytes(5000, 0xAB));
    FileSystem::WriteFileAtomically(file, Bytes{1, 2, 3});
    EXPECT_EQ(ReadBytes(file), (Bytes{1, 2, 3}));
    EXPECT_EQ(FileSystem::ReadFile(file), (Bytes{1, 2, 3}));
    // The directory listing would show a leftover temporary file, which is named after the target
    // with "-tmp" added.
    EXPECT_EQ(FileNames(scratch.Path()), std::vector<std::string>{"save"});

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "player data is private";
}

TEST_F(FileSystemTest, FailedAtomicWriteLeavesTheOldContent) {
    const auto file = At("save");
    WriteBytes(file, {7, 7, 7});
    // A directory where the temporary file should go makes the write fail.
    std::filesystem::create_directory(At("save-tmp"));
    // The failure comes while making the temporary file, before the target is touched, so the old
    // three bytes must survive.
    EXPECT_THROW(FileSystem::WriteFileAtomically(file, Bytes{1}), FileError);
    EXPECT_EQ(ReadBytes(file), (Bytes{7, 7, 7}));
}

TEST_F(FileSystemTest, ReadHonoursItsSizeLimit) {
    const auto file = At("blob");
    WriteBytes(file, Bytes(100, 1));
    // The limit is inclusive: 100 bytes pass a limit of 100, and a limit of 99 gives EFBIG instead
    // of a shortened result.
    EXPECT_EQ(FileSystem::ReadFile(file, 100).size(), 100u);
    try {
        FileSystem::ReadFile(file, 99);
        FAIL() << "a file above the limit was read";
    } catch (const FileError& error) {
        EXPECT_EQ(error.ErrorNumber(), EFBIG);
    }
    // An empty file is a valid result, not a failure.
    WriteBytes(file, {});
    EXPECT_TRUE(FileSystem::ReadFile(file).empty());
}

TEST_F(FileSystemTest, ReadReturnsEveryByteWhateverTheSize) {
    // Around the sizes where the read buffer ends or grows.
    for (const std::size_t size : {std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                                   std::size_t{65537}, std::size_t{300000}}) {
        Bytes content(size);
        // Neighbouring bytes differ (3, 10, 17 and so on, wrapping at 256), so a lost or shifted
        // byte shows up in the comparison.
        for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<std::uint8_t>(i * 7 + 3);
        const auto file = At("blob");
        WriteBytes(file, content);
        EXPECT_EQ(FileSystem::ReadFile(file), content) << size << " bytes";
        // With the limit equal to the size, looking for the end of the file must not count as
        // going over it.
        EXPECT_EQ(FileSystem::ReadFile(file, size), content) << size << " bytes, at the limit";
    }
}

TEST_F(FileSystemTest, ReadTakesWhatAFileHoldsBeyondTheSizeItReports) {
    // The kernel's status files report a size of zero.
    const Bytes status = FileSystem::ReadFile("/proc/self/status");
    const std::string text(status.begin(), status.end());
    EXPECT_EQ(text.rfind("Name:", 0), 0u) << text.substr(0, 40);
    // This entry stands well below the first line, so finding it shows that reading did not stop
    // at the start.
    EXPECT_NE(text.find("VmRSS:"), std::string::npos);
}

TEST_F(FileSystemTest, ExistsAndRemoveTreatAMissingPathAsAbsent) {
    const auto file = At("here");
    WriteBytes(file, {1});
    EXPECT_TRUE(FileSystem::Exists(file));
    EXPECT_FALSE(FileSystem::Exists(At("gone")));
    // Looking below a regular file fails with ENOTDIR rather than ENOENT, and that too counts as
    // absent.
    EXPECT_FALSE(FileSystem::Exists(file / "below-a-file"));
    EXPECT_TRUE(FileSystem::Remove(file));
    // Removing what is already gone answers false and does not throw.
    EXPECT_FALSE(FileSystem::Remove(file));
    EXPECT_FALSE(FileSystem::Exists(file));
}

TEST_F(FileSystemTest, RenameReplacesTheTarget) {
    WriteBytes(At("a"), {1});
    WriteBytes(At("b"), {2});
    FileSystem::Rename(At("a"), At("b"));
    EXPECT_EQ(ReadBytes(At("b")), (Bytes{1}));
    EXPECT_EQ(FileNames(scratch.Path()), std::vector<std::string>{"b"});
}

TEST_F(FileSystemTest, CreateDirectoriesMakesEveryMissingLevel) {
    const auto deep = At("one") / "two" / "three";
    FileSystem::CreateDirectories(deep);
    FileSystem::CreateDirectories(deep);  // existing: fine
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    struct stat info {};
    ASSERT_EQ(::stat(At("one").c_str(), &info), 0);
    // The topmost new level is checked, since the private mode must hold for created parents and
    // not just for the last directory.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(FileSystemTest, FailuresNameThePathAndTheReason) {
    WriteBytes(At("file"), {1});
    std::filesystem::create_directories(At("full") / "inside");
    struct Case {
        const char* name;
        std::function<void()> action;
        // The path the message must contain, which is not always the one passed in: an atomic
        // write names its temporary file, a rename its target, and creating below a file names
        // that file.
        std::filesystem::path named;
        int errorNumber;
    };
    const std::vector<Case> cases = {
        {"read missing", [&] { FileSystem::ReadFile(At("missing")); }, At("missing"), ENOENT},
        {"read a directory", [&] { FileSystem::ReadFile(At("full")); }, At("full"), EISDIR},
        {"write into a missing directory",
         [&] { FileSystem::WriteFileDurably(At("nowhere") / "x", Bytes{1}); }, At("nowhere") / "x",
         ENOENT},
        {"atomic write into a missing directory",
         [&] { FileSystem::WriteFileAtomically(At("nowhere") / "x", Bytes{1}); },
         At("nowhere") / "x-tmp", ENOENT},
        {"rename missing", [&] { FileSystem::Rename(At("missing"), At("target")); }, At("target"),
         ENOENT},
        {"rename over a full directory", [&] { FileSystem::Rename(At("file"), At("full")); },
         At("full"), EISDIR},
        {"remove a directory", [&] { FileSystem::Remove(At("full")); }, At("full"), EISDIR},
        {"create below a file", [&] { FileSystem::CreateDirectories(At("file") / "sub"); },
         At("file"), ENOTDIR},
        {"sync a missing directory", [&] { FileSystem::SyncDirectory(At("missing")); },
         At("missing"), ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.action();
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no failure";
        } catch (const FileError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.named.string()), std::string::npos) << message;
            // The system's own text for the error number must appear in the message, besides the
            // number carried by the exception.
            EXPECT_NE(message.find(std::strerror(c.errorNumber)), std::string::npos) << message;
            EXPECT_EQ(error.ErrorNumber(), c.errorNumber) << message;
        }
    }
}

// A FIFO put where a file is expected: the read is refused at once. Should
// the open wait for a writer anyway, the helper below becomes that writer
// after a while, so that the test fails instead of hanging.
TEST_F(FileSystemTest, ReadRefusesAFifoWithoutWaitingForAWriter) {
    const auto fifo = At("data.dat");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Tells the helper that the read has returned, so it can leave without opening the FIFO.
    std::promise<void> finished;
    std::thread unblock([&fifo, done = finished.get_future()] {
        if (done.wait_for(std::chrono::seconds(3)) == std::future_status::ready) return;
        // With O_NONBLOCK this open succeeds if a reader is waiting, which releases it, and fails
        // at once if there is none, so the helper cannot hang either.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    // Stays like this if ReadFile returns without throwing, so the comparison below fails and
    // shows why.
    std::string message = "(read)";
    try {
        FileSystem::ReadFile(fifo);
    } catch (const FileError& error) {
        message = error.what();
    }
    // Measured before the join, so that the helper's own time is not counted.
    const auto waited = std::chrono::steady_clock::now() - start;
    // Must come before the join, which would otherwise last until the helper's three seconds are
    // over.
    finished.set_value();
    unblock.join();
    EXPECT_EQ(message, "Cannot read " + fifo.string() + ": not a regular file (a FIFO)");
    // Shorter than the helper's three seconds, so a read that had to be released by it fails here.
    EXPECT_LT(waited, std::chrono::seconds(2));
}

// Another user who can write the directory plants links where the
// temporary and journal files go; nothing is ever written through one.
TEST_F(FileSystemTest, WritesNeverFollowALinkOrReuseAFile) {
    const auto victim = At("victim");
    WriteBytes(victim, {9, 9, 9});
    // The link sits exactly where the atomic write puts its temporary file. The write must still
    // succeed, leave the victim's bytes alone and end with the link gone.
    std::filesystem::create_symlink(victim, At("save-tmp"));
    FileSystem::WriteFileAtomically(At("save"), Bytes{1, 2});
    EXPECT_EQ(ReadBytes(At("save")), (Bytes{1, 2}));
    EXPECT_EQ(ReadBytes(victim), (Bytes{9, 9, 9}));
    EXPECT_EQ(FileNames(scratch.Path()), (std::vector<std::string>{"save", "victim"}));

    std::filesystem::create_symlink(victim, At("link"));
    // A durable write through a link, a durable write onto an existing regular file, and an append
    // through a link must each be refused.
    for (const auto& write : std::vector<std::function<void()>>{
             [&] { FileSystem::WriteFileDurably(At("link"), Bytes{1}); },
             [&] { FileSystem::WriteFileDurably(At("save"), Bytes{1}); },
             [&] { FileSystem::AppendFile(At("link"), Bytes{1}); },
         })
        EXPECT_THROW(write(), FileError);
    EXPECT_EQ(ReadBytes(victim), (Bytes{9, 9, 9}));
    EXPECT_EQ(ReadBytes(At("save")), (Bytes{1, 2})) << "an existing file is never reused";
}

TEST_F(FileSystemTest, AppendCreatesAPrivateFileAndAddsToIt) {
    const auto journal = At("journal");
    FileSystem::AppendFile(journal, Bytes{1});
    // Unlike a durable write, an append accepts a regular file that already exists and adds after
    // its last byte.
    FileSystem::AppendFile(journal, Bytes{2, 3});
    EXPECT_EQ(ReadBytes(journal), (Bytes{1, 2, 3}));
    struct stat info {};
    ASSERT_EQ(::stat(journal.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A FIFO is not a regular file, so the append is refused although the path exists and its mode
    // allows writing.
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    EXPECT_THROW(FileSystem::AppendFile(At("fifo"), Bytes{1}), FileError);
}

}  // namespace
