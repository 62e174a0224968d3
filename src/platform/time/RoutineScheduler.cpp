/*
 * Owns the started routines and drives them frame by frame. Start runs the first step, RunFrame
 * resumes those whose wait is over, and ended or stopped ones go through Finish, which destroys
 * the coroutine frame. Entries stay in the list until Compact removes them, which waits while
 * running is above zero, because the walks go by index and a step may start or stop other
 * routines.
 */
#include "platform/time/RoutineScheduler.hpp"

#include <algorithm>

#include "platform/log/Log.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Engine.hpp"

namespace Platform {

namespace {
// Float frame times summed in double drift by far less than this.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto task = std::make_shared<RoutineTask>();
    task->owner = &owner;
    task->ownerToken = owner.Token();
    task->root = routine.Release();
    // Nothing is awaited yet, so the root is also the innermost routine.
    task->leaf = task->root;
    task->root.promise().task = task.get();
    tasks.push_back(task);
    ++owner.routineCount;
    // Made before the first step, which may already end the routine and remove it from the list;
    // the local task keeps it alive until then.
    RoutineHandle handle{task};
    Resume(*task);
    return handle;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    // While this is set, stopping only marks the task, since destroying a frame in mid-step would
    // pull it from under the running code.
    task.executing = true;
    task.leaf.resume();
    task.executing = false;
    if (task.finished) {
        // An exception from an awaited child arrives here too if no parent caught it. It must be
        // reported before Finish destroys the promise holding it.
        if (auto& error = task.root.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Engine::ReportHookFailure(task.owner, "a routine", e.what());
            } catch (...) {
                Engine::ReportHookFailure(task.owner, "a routine", "unknown exception");
            }
        }
        Finish(task);
    } else if (task.stopRequested) {
        Finish(task);
    }
}

bool RoutineScheduler::IsDue(const RoutineTask& task) const {
    const auto& p = task.leaf.promise();
    const FrameClock& clock = Engine::Get().Clock();
    switch (p.wait) {
        case RoutineWait::None:
        case RoutineWait::NextFrame:
            return clock.frameCount > p.waitFrame;
        case RoutineWait::GameTime:
            // The tolerance absorbs rounding: with resumeAt 10.5, a clock at 10.4999995 is already
            // due.
            return clock.frameCount > p.waitFrame && clock.gameTime + kTimeTolerance >= p.resumeAt;
        case RoutineWait::RealTime:
            return clock.frameCount > p.waitFrame && clock.realTime + kTimeTolerance >= p.resumeAt;
        case RoutineWait::Until:
            return p.predicate();
        case RoutineWait::Handle: {
            const auto other = p.awaited.lock();
            // A task that is gone from the list has ended as well.
            return !other || other->finished || other->stopRequested;
        }
    }
    return true;
}

void RoutineScheduler::RunFrame() {
    ++running;
    // Routines started during this pass already ran their first step.
    const std::size_t count = tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A raw pointer to the task, not a reference to the list's element: a step that starts a
        // routine may reallocate the list.
        RoutineTask* task = tasks[i].get();
        if (task->finished || task->stopRequested) continue;
        if (task->ownerToken.expired() || !task->ownerToken.lock()->alive) {
            task->stopRequested = true;
            Finish(*task);
            continue;
        }
        bool due = false;
        try {
            due = IsDue(*task);
        } catch (const std::exception& e) {
            Engine::ReportHookFailure(task->owner, "a routine's wait condition", e.what());
            // A condition that throws ends its routine, as it could throw again every frame.
            task->stopRequested = true;
            Finish(*task);
            continue;
        }
        if (due) Resume(*task);
    }
    --running;
    if (running == 0 && dirty) Compact();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    const auto task = handle.Task();
    if (!task || task->finished || task->stopRequested) return;
    task->stopRequested = true;
    // A routine stopping itself is torn down once its step returns.
    if (!task->executing) Finish(*task);
}

void RoutineScheduler::StopAllOwnedBy(const Component& owner) {
    if (owner.routineCount == 0) return;
    ++running;  // no compaction while walking the list
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        RoutineTask& task = *tasks[i];
        if (task.owner != &owner || task.finished || task.stopRequested) continue;
        task.stopRequested = true;
        if (!task.executing) Finish(task);
    }
    --running;
    if (running == 0 && dirty) Compact();
}

void RoutineScheduler::Finish(RoutineTask& task) {
    // A null root marks a task already torn down. The handles are cleared before the frame is
    // destroyed, so destructors that call back in find nothing left to destroy.
    if (!task.root) return;
    // Destroying the outer frame destroys the awaited inner ones with it.
    Routine::Handle root = task.root;
    task.root = {};
    task.leaf = {};
    task.finished = true;
    // Balances the increment in Start; the token shows whether the owner still exists to be
    // counted on.
    if (!task.ownerToken.expired() && task.owner) --task.owner->routineCount;
    root.destroy();
    dirty = true;
    if (running == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(tasks, [](const std::shared_ptr<RoutineTask>& t) { return !t->root; });
    dirty = false;
}

void RoutineScheduler::Clear() {
    ++running;
    // Destroying a routine frame can run destructors that stop other routines.
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        RoutineTask& task = *tasks[i];
        if (!task.root) continue;
        task.stopRequested = true;
        Finish(task);
    }
    --running;
    tasks.clear();
    dirty = false;
}

std::size_t RoutineScheduler::Count() const {
    // Finished tasks awaiting removal are left out.
    return static_cast<std::size_t>(std::count_if(
        tasks.begin(), tasks.end(), [](const auto& t) { return t->root && !t->finished; }));
}

}  // namespace Platform
