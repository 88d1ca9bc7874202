#pragma once
// Timed routines on C++20 coroutines.
//
//   Routine Blink() {
//       co_await Wait(0.5f);        // scaled seconds
//       co_await UpdateHealth(-1);  // runs another routine nested, to its end
//       co_await NextFrame();
//       co_await WaitUntil([&] { return ready; });
//   }
//   StartRoutine(Blink());  // the first step runs inside this call
//
// A routine belongs to the component that started it and dies with that component's object.
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Object.h"

namespace engine {

class Component;
class Scheduler;
struct RoutineTask;

class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        Handle continuation;  // the routine awaiting this one, when nested
        // The object whose member routine this is: a nested routine may belong to another
        // object than the one it runs on, and must not go on once that object is gone.
        std::shared_ptr<ObjectControl> self;

        promise_type() = default;
        template <class Self, class... Args>
        requires requires(Self& s) {
            { s.control() } -> std::convertible_to<const std::shared_ptr<ObjectControl>&>;
        }
        explicit promise_type(Self& owner, Args&...) : self(owner.control()) {}
        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    NestedAwaiter operator co_await() && noexcept { return {handle_}; }

  private:
    friend class Scheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Shared between a running routine and the handles to it.
struct RoutineState {
    bool finished = false;
    RoutineTask* task = nullptr;                       // null once finished
    std::vector<std::weak_ptr<RoutineState>> waiters;  // routines awaiting this one's end
};

class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const { return state_ && !state_->finished; }
    explicit operator bool() const { return static_cast<bool>(state_); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

    // Awaiting a handle waits until that routine has ended (finished, failed or stopped).
    struct Awaiter {
        std::shared_ptr<RoutineState> awaited;
        bool await_ready() const noexcept { return !awaited || awaited->finished; }
        void await_suspend(Routine::Handle waiting) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const noexcept { return {state_}; }

  private:
    std::shared_ptr<RoutineState> state_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitCondition {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes on the first later frame at which this many scaled seconds have passed.
inline WaitSeconds Wait(float seconds) {
    return {seconds};
}
// Resumes on the first later frame at which the condition holds (checked once a frame).
inline WaitCondition WaitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}
inline WaitFrame NextFrame() {
    return {};
}

enum class WaitKind { Ready, Seconds, Condition, Frame, Routine };

struct RoutineTask {
    Scheduler* scheduler = nullptr;
    Component* owner = nullptr;
    std::size_t ownerIndex = 0;  // where it stands in its owner's list, for a quick removal
    Routine root;
    Routine::Handle leaf;
    std::shared_ptr<RoutineState> state;
    std::string ownerName;  // for log lines

    WaitKind wait = WaitKind::Ready;
    double resumeAt = 0.0;
    std::int64_t waitFrame = 0;  // the frame the wait began in; never resumed in that frame
    std::function<bool()> condition;

    bool running = false;
    bool completed = false;
    bool stopped = false;
    std::exception_ptr failure;
};

}  // namespace engine
