// Cost of a save point (waited for, and on the frame that makes it in the
// background) and of the launch-time load, for a store of 500 keys
// (several times what the game writes). Saves include every fsync, so the
// figures depend on the disk under the temporary directory.
//   lurkwood_bench --benchmark_repetitions=5 --benchmark_filter=Storage
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "framework/data/DataStorage.hpp"
#include "framework/data/StorageCodec.hpp"
#include "platform/files/DataDirectory.hpp"
#include "platform/log/Log.hpp"

namespace {

using Vantoril::DataStorage::DataStorage;
using Vantoril::DataStorage::PersistentData;
using Vantoril::DataStorage::StorageCodec;

constexpr int kKeys = 500;

// A data directory of its own for one benchmark run.
class BenchDirectory {
public:
    BenchDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lurkwood-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
        Platform::DataDirectory::SetOverride(path);
        Platform::Log::SetConsoleEnabled(false);  // every save logs a line
    }
    const std::filesystem::path& Path() const { return path; }
    ~BenchDirectory() {
        Platform::DataDirectory::ClearOverride();
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    BenchDirectory(const BenchDirectory&) = delete;
    BenchDirectory& operator=(const BenchDirectory&) = delete;

private:
    std::filesystem::path path;
};

// The kinds the game stores, in its proportions: per-level stars and hints,
// unlock flags, a few counters, times and texts.
void Fill(PersistentData& data) {
    for (int i = 0; i < kKeys; ++i) {
        const std::string id = std::to_string(i);
        switch (i % 5) {
            case 0:
                data.Set("star_level_" + id, i % 4);
                break;
            case 1:
                data.Set("hint_level_" + id, i % 3 == 0);
                break;
            case 2:
                data.Set("skin_unlock_skin_" + id, true);
                break;
            case 3:
                data.Set("NEXT_COLLECT_TIME_" + id, std::int64_t{638'000'000'000'000'000} + i);
                break;
            default:
                data.Set("cur_skin_" + id, std::string("forest_runner_") + id);
                break;
        }
    }
}

void BM_StorageSave500Keys(benchmark::State& state) {
    BenchDirectory directory;
    DataStorage storage("data.dat");
    Fill(storage.Data());
    storage.Save();
    std::int32_t stars = 0;
    for (auto _ : state) {
        storage.Set("star", ++stars);
        storage.Save();
    }
}
BENCHMARK(BM_StorageSave500Keys)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a save point costs the frame that makes it now that the writer
// thread does the file steps: the encoding and the hand-over. Saves made
// while the writer is busy coalesce, as a burst of save points in play would.
void BM_StorageSaveInBackground500Keys(benchmark::State& state) {
    BenchDirectory directory;
    DataStorage storage("data.dat");
    Fill(storage.Data());
    storage.Save();
    std::int32_t stars = 0;
    for (auto _ : state) {
        storage.Set("star", ++stars);
        storage.SaveInBackground();
    }
    storage.Flush();  // after the loop: not timed
}
BENCHMARK(BM_StorageSaveInBackground500Keys)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same, one save point at a time, each one spaced out so that the writer
// is idle when it comes (the game saves a few times a minute): the frame's
// cost when nothing is queued before it.
void BM_StorageSaveInBackgroundSpacedOut500Keys(benchmark::State& state) {
    BenchDirectory directory;
    DataStorage storage("data.dat");
    Fill(storage.Data());
    storage.Save();
    std::int32_t stars = 0;
    for (auto _ : state) {
        storage.Set("star", ++stars);
        storage.SaveInBackground();
        state.PauseTiming();
        storage.WaitForWrites();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StorageSaveInBackgroundSpacedOut500Keys)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StorageLoad500Keys(benchmark::State& state) {
    BenchDirectory directory;
    {
        DataStorage storage("data.dat");
        Fill(storage.Data());
        storage.Save();
    }
    for (auto _ : state) {
        DataStorage storage("data.dat");
        benchmark::DoNotOptimize(storage.Data().Count());
    }
}
BENCHMARK(BM_StorageLoad500Keys)->Unit(benchmark::kMillisecond)->UseRealTime();

// The encoding alone, to tell its share from the disk's.
void BM_StorageEncode500Keys(benchmark::State& state) {
    PersistentData data;
    Fill(data);
    for (auto _ : state) benchmark::DoNotOptimize(StorageCodec::Encode(data));
}
BENCHMARK(BM_StorageEncode500Keys)->Unit(benchmark::kMicrosecond);

// The baseline for a save point: the same bytes written to one file and
// fsynced, nothing more. BM_StorageSave500Keys over this is what the save's
// safety (a temporary, the backup, renames, the directory's fsync) and its
// encoding cost.
void BM_StorageRawWriteFsync500Keys(benchmark::State& state) {
    BenchDirectory directory;
    PersistentData data;
    Fill(data);
    const std::vector<std::uint8_t> bytes = StorageCodec::Encode(data);
    const std::string file = (directory.Path() / "raw.dat").string();
    for (auto _ : state) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 ||
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0) {
            if (fd >= 0) ::close(fd);
            state.SkipWithError("cannot write the raw file");
            break;
        }
        ::close(fd);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_StorageRawWriteFsync500Keys)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
