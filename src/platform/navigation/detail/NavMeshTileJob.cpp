#include "platform/navigation/detail/NavMeshTileJob.hpp"

#include <algorithm>

#include "platform/navigation/detail/NavMeshTileWorkers.hpp"

namespace Platform::NavigationDetail {

TileJob::TileJob(const TileBuildConfig& config, const NavMeshInput& input,
                 const std::vector<PendingTile>& tiles, int workers)
    : config(config), input(input), tiles(tiles), results(tiles.size()) {
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(0, workers)), tiles.size());
    if (count == 0) return;
    helped = true;
    TileWorkers::Get().Add(*this, static_cast<int>(count));
}

TileJob::~TileJob() {
    Stop();
    if (helped) TileWorkers::Get().Remove(*this);
}

void TileJob::Stop() {
    std::lock_guard lock(mutex);
    stopping = true;
}

bool TileJob::BuildNext() {
    std::size_t i;
    {
        std::lock_guard lock(mutex);
        if (stopping || next >= tiles.size()) return false;
        i = next++;
    }
    // Each tile is built from its own input alone, so the results do not
    // depend on which thread builds which tile, or how many there are.
    TileBuildResult result = BuildTile(config, input, tiles[i].input);
    {
        std::lock_guard lock(mutex);
        results[i] = std::move(result);
        ++built;
    }
    finished.notify_all();
    return true;
}

void TileJob::Work() {
    while (BuildNext()) {
    }
}

void TileJob::Await(std::size_t count) {
    count = std::min(count, tiles.size());
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (built >= count) return;
        }
        if (!BuildNext()) break;
    }
    // Every tile is started (or the job stopped): the ones still wanted are
    // on the workers.
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return built >= count || built == next; });
}

}  // namespace Platform::NavigationDetail
