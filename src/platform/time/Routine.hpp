#pragma once
// Routines: C++20 coroutines that run across frames, owned by a component.
//
//   Routine Blink(Renderer& r) {
//       while (true) {
//           r.SetVisible(!r.Visible());
//           co_await WaitSeconds{0.5f};
//       }
//   }
//   handle = StartRoutine(Blink(renderer));
//
// A routine runs its first step inside StartRoutine, then resumes in the
// routine phase of later frames (after Update) once its wait is over. Waits:
//   co_await NextFrame{};           the next frame
//   co_await WaitSeconds{t};        t seconds of scaled game time (time scale 0 holds it)
//   co_await WaitRealtime{t};       t seconds of real time
//   co_await WaitUntil{predicate};  checked once per frame; no wait if it already holds
//   co_await OtherRoutine();        runs the other routine (its first step at once) to its end
//   co_await handle;                until an independently started routine has ended
// Time waits always last at least until the next frame. A routine ends with
// its owner's destruction or deactivation, or by StopRoutine.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace Platform {

class RoutineScheduler;
struct RoutineTask;

struct NextFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};

// Refers to a started routine; empty when the start failed.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> task) : task(std::move(task)) {}
    // True while the routine has neither ended nor been stopped.
    bool IsRunning() const;
    std::shared_ptr<RoutineTask> Task() const { return task.lock(); }

private:
    std::weak_ptr<RoutineTask> task;
};

enum class RoutineWait : std::uint8_t { None, NextFrame, GameTime, RealTime, Until, Handle };

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        std::uint64_t waitFrame = 0;
        double resumeAt = 0;
        std::function<bool()> predicate;
        std::weak_ptr<RoutineTask> awaited;
        Handle parent;
        RoutineTask* task = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        struct WaitAwaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(Handle) const noexcept {}
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(WaitSeconds w);
        WaitAwaiter await_transform(WaitRealtime w);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(const RoutineHandle& other);

        struct ChildAwaiter;
        ChildAwaiter await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle); }
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// Awaiting a routine runs it inside the awaiting one until it ends.
struct Routine::promise_type::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.handle || child.handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{std::move(child)};
}

}  // namespace Platform
