/*
 * Suspends and resumes routines by passing control directly between coroutines or by recording on
 * the shared RoutineTask what is awaited. A nested chain uses one task, whose leaf marks the
 * innermost routine: awaiting a child moves it down, finishing moves it back to the caller. The
 * timed waits only fill in the task and leave control with whoever resumed the routine.
 */
#include "engine/Routine.h"

#include "engine/Ref.h"
#include "engine/Scheduler.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        // Emptying the source leaves one owner, so the frame is destroyed once.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
    // Stored, not rethrown: final suspension follows and reads it there.
    if (task)
        task->failure = std::current_exception();
}

coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    auto& promise = finished.promise();
    RoutineTask* task = promise.task;
    // A failure ends the whole nested chain: the awaiting routines never resume.
    if (task == nullptr || task->failure)
        return noop_coroutine();
    if (promise.continuation) {
        const auto& caller = promise.continuation.promise().self;
        if (caller && caller->object == nullptr) {
            // The awaiting routine's object died while this one ran: the chain ends here.
            task->failure = std::make_exception_ptr(
                MissingReference("missing " + caller->description +
                                 ": it was destroyed while a routine it awaited ran"));
            return noop_coroutine();
        }
        task->leaf = promise.continuation;
        return promise.continuation;
    }
    // Without a continuation this is the outermost routine, so the whole chain is done.
    task->completed = true;
    return noop_coroutine();
}

coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    RoutineTask* task = parent.promise().task;
    child.promise().task = task;
    child.promise().continuation = parent;
    if (task)
        task->leaf = child;
    // Starts the child at once, since its initial suspend held it back.
    return child;
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle waiting) noexcept {
    RoutineTask* task = waiting.promise().task;
    task->wait = WaitKind::Routine;
    // Held weakly, so waiting here doesn't keep the waiter's state alive.
    awaited->waiters.push_back(task->state);
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineTask* task = h.promise().task;
    const TimeState& time = task->scheduler->time();
    task->wait = WaitKind::Seconds;
    // At time 2.0, a wait of 0.5 gives 2.5.
    task->resumeAt = time.time + seconds;
    task->waitFrame = time.frameCount;
}

void WaitCondition::await_suspend(Routine::Handle h) noexcept {
    RoutineTask* task = h.promise().task;
    task->wait = WaitKind::Condition;
    task->condition = std::move(condition);
    task->waitFrame = task->scheduler->time().frameCount;
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineTask* task = h.promise().task;
    task->wait = WaitKind::Frame;
    task->waitFrame = task->scheduler->time().frameCount;
}

}  // namespace engine
