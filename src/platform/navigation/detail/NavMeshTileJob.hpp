#pragma once
// Private to the navigation sources: the tiles of one build rasterised on
// the process's tile workers, handed out one at a time, while the thread
// that asked for them goes on with its own work until it needs them.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/navigation/detail/NavMeshInput.hpp"
#include "platform/navigation/detail/NavMeshTileBuilder.hpp"

namespace Platform::NavigationDetail {

// A tile to rasterise: its place on the grid, (z, x), the hash of its input,
// and the part of the input that touches it.
struct PendingTile {
    std::pair<int, int> key;
    std::uint64_t hash = 0;
    TileInput input;
};

class TileJob {
public:
    // Lets `workers` of the tile workers (none: the tiles wait for Await)
    // build `tiles`.
    // The config, the input and the tiles must outlive the job.
    TileJob(const TileBuildConfig& config, const NavMeshInput& input,
            const std::vector<PendingTile>& tiles, int workers);
    // Hands out no more tiles and waits for those being built.
    ~TileJob();
    TileJob(const TileJob&) = delete;
    TileJob& operator=(const TileJob&) = delete;

    std::size_t Size() const { return tiles.size(); }
    // Hands out no more tiles; those being built are finished.
    void Stop();
    // Returns once at least `count` tiles (all at most) are built, building
    // tiles on the calling thread while any is still to be started: a
    // caller that has to wait might as well help.
    void Await(std::size_t count);
    // Each tile's result, in the order of the tiles; complete after Await(Size()).
    std::vector<TileBuildResult>& Results() { return results; }
    // Builds tiles until none is left to start: a worker's share.
    void Work();

private:
    // Builds the next tile not yet started; false when none is left.
    bool BuildNext();

    const TileBuildConfig& config;
    const NavMeshInput& input;
    const std::vector<PendingTile>& tiles;
    std::vector<TileBuildResult> results;

    std::mutex mutex;
    std::condition_variable finished;
    std::size_t next = 0;   // the first tile not yet started
    std::size_t built = 0;  // tiles finished
    bool stopping = false;
    bool helped = false;  // handed to the workers
};

}  // namespace Platform::NavigationDetail
