/*
 * Routes Recast's allocations through a caller's pair of functions, kept in two file-wide pointers
 * that the adapters call unchecked, because Recast is given the adapters only once both are set.
 */
#include "platform/navigation/NavMeshBuildMemory.hpp"

#include <RecastAlloc.h>

namespace Platform {

namespace {

NavMeshBuildAlloc allocFunction = nullptr;
NavMeshBuildFree freeFunction = nullptr;

void* Alloc(std::size_t size, rcAllocHint hint) {
    return allocFunction(size, hint == RC_ALLOC_TEMP);
}

void Free(void* pointer) {
    freeFunction(pointer);
}

}  // namespace

void SetNavMeshBuildMemory(NavMeshBuildAlloc alloc, NavMeshBuildFree free) {
    // One null drops the whole pair, so custom and default functions are never mixed.
    if (!alloc || !free) {
        allocFunction = nullptr;
        freeFunction = nullptr;
        rcAllocSetCustom(nullptr, nullptr);
        return;
    }
    allocFunction = alloc;
    freeFunction = free;
    rcAllocSetCustom(&Alloc, &Free);
}

}  // namespace Platform
