/*
 * Advances the coroutine routines of components, one step at a time. Starting a routine runs its
 * first step at once; later passes over the task list resume the tasks whose wait is over, at the
 * leaf of their nested chain. While the scheduler lives, a routine ends through one function,
 * which unlinks it from its owner, destroys its frames and wakes the routines awaiting it. Ended
 * tasks stay listed, marked finished in a state shared with the handles, until the outermost pass
 * is over, so references held during a pass stay valid.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Guard.h"
#include "engine/Log.h"

namespace engine {

namespace {}  // namespace

Scheduler::~Scheduler() {
    // Frames are destroyed without resuming anything.
    for (auto& task : tasks_) {
        task->root = Routine();
        if (task->state) {
            // A handle can outlive the scheduler, so the shared state must say finished and hold
            // no pointer to the task.
            task->state->finished = true;
            task->state->task = nullptr;
        }
    }
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine, std::string ownerName) {
    if (!routine.valid())
        return {};
    auto task = std::make_unique<RoutineTask>();
    task->scheduler = this;
    task->owner = &owner;
    task->ownerName = std::move(ownerName);
    task->leaf = routine.handle_;
    task->root = std::move(routine);
    task->state = std::make_shared<RoutineState>();
    task->state->task = task.get();
    task->leaf.promise().task = task.get();
    task->ownerIndex = owner.routines_.size();
    owner.routines_.push_back(task.get());

    RoutineTask& started = *task;
    RoutineHandle handle(task->state);
    tasks_.push_back(std::move(task));
    Resume(started);
    return handle;
}

// Walks from the leaf outwards through the continuations and gives the first frame whose object is
// gone, or null.
const ObjectControl* Scheduler::DeadLink(const RoutineTask& task) {
    for (Routine::Handle h = task.leaf; h; h = h.promise().continuation) {
        const auto& self = h.promise().self;
        if (self && self->object == nullptr)
            return self.get();
    }
    return nullptr;
}

void Scheduler::Resume(RoutineTask& task) {
    // A routine of an object that is gone is not resumed, even when it runs nested on another.
    // The game destroyed that object, so the routine simply ends with it; a use of a missing
    // object inside a step is still a fault and logged.
    if (DeadLink(task)) {
        End(task, true);
        return;
    }
    task.wait = WaitKind::Ready;
    task.condition = nullptr;
    // While this is set, Stop and StopAll only mark the task: its frames cannot be destroyed under
    // the running step, so the end waits until the step returns.
    task.running = true;
    task.leaf.resume();
    task.running = false;
    if (task.failure) {
        LogFault("routine on " + task.ownerName + " stopped", task.failure);
        End(task, true);
    } else if (task.completed || task.stopped) {
        End(task, true);
    }
}

void Scheduler::End(RoutineTask& task, bool resumeWaitersNow) {
    if (!task.state || task.state->finished)
        return;
    auto state = task.state;
    state->finished = true;
    state->task = nullptr;
    if (task.owner) {
        // Swap with the last, so thousands of routines on one object end in constant time.
        auto& list = task.owner->routines_;
        // With [A, B, C] and A ending, C moves to slot 0, takes index 0, and the list becomes [C,
        // B].
        RoutineTask* last = list.back();
        list[task.ownerIndex] = last;
        last->ownerIndex = task.ownerIndex;
        list.pop_back();
        task.owner = nullptr;
    }
    task.root = Routine();  // destroys the whole nested chain of frames
    task.leaf = {};

    for (auto& weak : state->waiters) {
        auto waiter = weak.lock();
        if (!waiter || !waiter->task || waiter->task->wait != WaitKind::Routine)
            continue;
        RoutineTask& next = *waiter->task;
        // Without an immediate resume, as after Stop, the waiter is merely Ready and goes on when
        // a pass reaches it.
        next.wait = WaitKind::Ready;
        // The awaiting routine goes on in the frame the awaited one ended in.
        if (resumeWaitersNow && !next.running)
            Resume(next);
    }
    state->waiters.clear();
}

void Scheduler::Stop(const RoutineHandle& handle) {
    if (!handle.IsRunning())
        return;
    RoutineTask& task = *handle.state()->task;
    task.stopped = true;
    if (!task.running)
        End(task, false);
}

void Scheduler::StopAll(Component& owner) {
    // A copy, because End reorders and shortens the owner's list.
    const auto tasks = owner.routines_;
    for (RoutineTask* task : tasks) {
        task->stopped = true;
        if (!task->running)
            End(*task, false);
    }
}

bool Scheduler::IsReady(RoutineTask& task) {
    switch (task.wait) {
        case WaitKind::Ready:
            return true;
        case WaitKind::Routine:
            return false;
        case WaitKind::Frame:
            // A wait begun in frame 10 is over in frame 11 at the earliest, however often a pass
            // runs in frame 10.
            return time_.frameCount > task.waitFrame;
        case WaitKind::Seconds:
            return time_.frameCount > task.waitFrame &&
                   time_.time + kTimeTolerance >= task.resumeAt;
        case WaitKind::Condition:
            if (time_.frameCount <= task.waitFrame)
                return false;
            bool ready = false;
            if (!Guarded([&] { return "routine on " + task.ownerName + " stopped"; },
                         [&] { ready = task.condition(); })) {
                End(task, true);
                return false;
            }
            return ready;
    }
    return false;
}

void Scheduler::Step() {
    ++stepping_;
    // Routines started during the pass have already run their first step, so they are left out.
    // Indexing stays valid when the list grows.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.state->finished || task.running)
            continue;
        // The condition itself may have stopped this task, hence the second look at finished.
        if (IsReady(task) && !task.state->finished)
            Resume(task);
    }
    --stepping_;
    Collect();
}

void Scheduler::Collect() {
    if (stepping_ > 0)
        return;
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                [](const auto& task) { return task->state->finished; }),
                 tasks_.end());
}

std::size_t Scheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->state->finished; }));
}

}  // namespace engine
