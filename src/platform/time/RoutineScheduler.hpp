#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Object.hpp"
#include "platform/time/Routine.hpp"

namespace Platform {

class Component;

struct RoutineTask {
    Component* owner = nullptr;
    std::weak_ptr<LifeToken> ownerToken;
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost routine currently awaited
    bool finished = false;
    bool executing = false;
    bool stopRequested = false;
};

// Runs every started routine. Routines resume in start order, once per frame.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine over and runs its first step before returning.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAllOwnedBy(const Component& owner);
    // The routine phase of a frame: resumes every routine whose wait is over.
    void RunFrame();
    void Clear();
    std::size_t Count() const;

private:
    void Resume(RoutineTask& task);
    bool IsDue(const RoutineTask& task) const;
    void Finish(RoutineTask& task);
    void Compact();

    std::vector<std::shared_ptr<RoutineTask>> tasks;
    int running = 0;  // depth of RunFrame, so removals wait for compaction
    bool dirty = false;
};

}  // namespace Platform
