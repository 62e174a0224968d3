/*
 * Carries out what happens where a routine suspends, resumes or ends. A wait stores its condition
 * in the routine's promise and suspends, for RoutineScheduler to test later. Awaiting another
 * routine transfers control straight into the child and makes it the task's leaf; the child's end
 * hands both back to the parent.
 */
#include "platform/time/Routine.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/time/RoutineScheduler.hpp"

namespace Platform {

bool RoutineHandle::IsRunning() const {
    const auto t = task.lock();
    return t && !t->finished && !t->stopRequested;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

namespace {
const FrameClock& Clock() {
    return Engine::Get().Clock();
}
}  // namespace

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    wait = RoutineWait::NextFrame;
    waitFrame = Clock().frameCount;
    return {false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
    wait = RoutineWait::GameTime;
    // IsDue also asks for a later frame than this one, so a wait of zero seconds still suspends.
    waitFrame = Clock().frameCount;
    resumeAt = Clock().gameTime + w.seconds;
    return {false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitRealtime w) {
    wait = RoutineWait::RealTime;
    waitFrame = Clock().frameCount;
    resumeAt = Clock().realTime + w.seconds;
    return {false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    // An empty predicate counts as fulfilled. If this first check throws, the exception surfaces
    // in the routine at its co_await.
    if (!w.predicate || w.predicate()) return {true};
    wait = RoutineWait::Until;
    predicate = std::move(w.predicate);
    return {false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(
    const RoutineHandle& other) {
    if (!other.IsRunning()) return {true};
    wait = RoutineWait::Handle;
    awaited = other.Task();
    return {false};
}

std::coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(
    Handle parentHandle) noexcept {
    auto& childPromise = child.handle.promise();
    childPromise.parent = parentHandle;
    childPromise.task = parentHandle.promise().task;
    // The scheduler tests and resumes the leaf, so it must be the innermost routine.
    if (childPromise.task) childPromise.task->leaf = child.handle;
    parentHandle.promise().wait = RoutineWait::None;
    return child.handle;  // the child's first step runs now
}

void Routine::promise_type::ChildAwaiter::await_resume() {
    // Rethrown here, the child's exception can be caught by the awaiting routine.
    if (child.handle && child.handle.promise().error)
        std::rethrow_exception(child.handle.promise().error);
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle self) noexcept {
    auto& p = self.promise();
    if (p.parent) {
        if (p.task) p.task->leaf = p.parent;
        return p.parent;  // the awaiting routine carries on in this same step
    }
    // The frame stays suspended, so the scheduler can still read the error before destroying it.
    if (p.task) p.task->finished = true;
    return std::noop_coroutine();
}

}  // namespace Platform
