#pragma once
// Where the navigation build takes its working memory from (Recast's
// allocations while it rasterises a tile). By default the C heap; a tool or a
// test may hand in its own pair, for instance one that refuses an allocation
// to see a tile fail. Set on the main thread only, between builds. The pair
// is called from every build thread (NavMeshSurface::SetBuildThreads) at
// once: it must be safe for that, or the threads set to one.
#include <cstddef>

namespace Platform {

// `temporary`: freed again before the build step that asked for it returns.
using NavMeshBuildAlloc = void* (*)(std::size_t size, bool temporary);
using NavMeshBuildFree = void (*)(void* pointer);

// Both null: back to the C heap.
void SetNavMeshBuildMemory(NavMeshBuildAlloc alloc, NavMeshBuildFree free);

}  // namespace Platform
