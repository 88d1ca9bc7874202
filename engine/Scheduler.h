#pragma once
// Runs the timed routines of every component, once a frame after the frame updates.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

class Scheduler {
  public:
    explicit Scheduler(const TimeState& time) : time_(time) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Runs the first step at once; the handle tells whether the routine still runs.
    RoutineHandle Start(Component& owner, Routine routine, std::string ownerName);
    void Stop(const RoutineHandle& handle);
    void StopAll(Component& owner);
    // Resumes every routine whose wait is over in this frame.
    void Step();

    std::size_t RunningCount() const;
    const TimeState& time() const { return time_; }

  private:
    void Resume(RoutineTask& task);
    static const ObjectControl* DeadLink(const RoutineTask& task);
    void End(RoutineTask& task, bool resumeWaitersNow);
    bool IsReady(RoutineTask& task);
    void Collect();

    const TimeState& time_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    int stepping_ = 0;
};

}  // namespace engine
