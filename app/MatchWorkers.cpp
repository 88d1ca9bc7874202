/*
 * Deals match numbers out to forked worker processes through a counter in shared memory and
 * gathers their encoded records over one pipe per worker. The parent polls the pipes, passes
 * decoded records to run.take, and reaps the workers once all pipes are closed. A run is cut short
 * by closing the counter and sending SIGTERM. With one job or fewer nothing is forked: play, take
 * and waiting run in turn in this process.
 */
#include "app/MatchWorkers.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <vector>

namespace app {

namespace {

// Upper bound on one poll, so run.waiting is still called about four times a second when no record
// arrives.
constexpr int kWaitMilliseconds = 250;
// A report is the last lines of a match's log; anything near this is no report.
constexpr std::size_t kLongestReport = 16u << 20;

// A pipe may accept only part of the bytes, so the rest is offered again from where the last write
// ended; an interrupted write is simply retried.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads exactly `size` bytes; false at the end of the pipe or on a fault.
bool ReadAll(int fd, std::size_t size, std::string& bytes) {
    // Sized first because read fills the string in place. A size of 0, as for an empty report,
    // succeeds without touching the pipe.
    bytes.assign(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, bytes.data() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The shared count of match numbers handed out, in memory every worker sees.
class SharedCounter {
  public:
    SharedCounter() {
        // Must exist before the fork: a shared mapping stays one memory in parent and children,
        // while ordinary memory would be copied and each worker would count from 0 and play the
        // same matches.
        void* memory = ::mmap(nullptr, sizeof(std::atomic<std::int64_t>), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory != MAP_FAILED)
            next_ = new (memory) std::atomic<std::int64_t>(0);
    }
    ~SharedCounter() {
        if (next_)
            ::munmap(next_, sizeof(std::atomic<std::int64_t>));
    }
    SharedCounter(const SharedCounter&) = delete;
    SharedCounter& operator=(const SharedCounter&) = delete;

    explicit operator bool() const { return next_ != nullptr; }
    // Returns the value before the addition, so the first caller gets 0 and no two workers get the
    // same index. It runs on past the count, which WorkerMain takes as the end.
    std::int64_t Take() { return next_->fetch_add(1); }
    // With a count of 10 this stores 10, so the next Take returns 10 and its worker leaves the
    // loop. A match already being played is not interrupted by this.
    void Close(std::int64_t count) { next_->store(count); }

  private:
    std::atomic<std::int64_t>* next_ = nullptr;
};

static_assert(std::atomic<std::int64_t>::is_always_lock_free,
              "the workers share the counter through memory, without a lock");

struct Worker {
    pid_t pid = -1;
    int fd = -1;  // the read end of its pipe; -1 once it has ended
};

[[noreturn]] void WorkerMain(const MatchWorkers& run, SharedCounter& counter, int fd) {
    for (;;) {
        const std::int64_t index = counter.Take();
        if (index >= run.count)
            break;
        const MatchRecord record = run.play(run.firstNumber + index);
        // The record is sent before its exit code is looked at, so the report of a failed match
        // still reaches the parent.
        if (!WriteAll(fd, EncodeRecord(record)) || record.exitCode != 0)
            break;
    }
    ::close(fd);
    // Not exit: this copy of the process must not run the parent's destructors.
    std::fflush(nullptr);
    ::_exit(0);
}

std::string DescribeEnd(int status) {
    if (WIFSIGNALED(status))
        return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
               ::strsignal(WTERMSIG(status)) + ")";
    return "ended with exit code " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

// A stop asked for by run.take is no fault and by itself leaves the result true.
bool PlayInWorkers(const MatchWorkers& run, std::string& fault) {
    if (run.jobs <= 1) {
        for (std::int64_t i = 0; i < run.count; ++i) {
            if (!run.take(run.play(run.firstNumber + i)))
                break;
            run.waiting();
        }
        return true;
    }

    SharedCounter counter;
    if (!counter) {
        fault = std::string("no memory to share with the workers: ") + std::strerror(errno);
        return false;
    }
    // What is buffered now would be written again by every worker.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);

    std::vector<Worker> workers;
    // The counter is closed before the signals, so a worker finishing just now gets no new match.
    // No worker has been reaped yet at this point, so its pid cannot have passed to another
    // process.
    const auto stopAll = [&] {
        counter.Close(run.count);
        for (const Worker& worker : workers) {
            if (worker.fd >= 0)
                ::kill(worker.pid, SIGTERM);
        }
    };
    for (int j = 0; j < run.jobs; ++j) {
        int fds[2];
        if (::pipe(fds) != 0) {
            fault = std::string("no pipe for a worker: ") + std::strerror(errno);
            stopAll();
            break;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // The child inherits the read ends of the earlier workers' pipes; it drops them so
            // that the parent remains their only reader.
            for (const Worker& other : workers)
                ::close(other.fd);
            WorkerMain(run, counter, fds[1]);
        }
        ::close(fds[1]);
        // The parent has given up its write end above, so the worker's death alone ends the pipe.
        // Were it kept open, the loop below would never see that end.
        if (pid < 0) {
            ::close(fds[0]);
            fault = std::string("no worker process: ") + std::strerror(errno);
            stopAll();
            break;
        }
        workers.push_back({pid, fds[0]});
    }

    bool stopped = !fault.empty();
    for (;;) {
        // Rebuilt each round, with owners[i] belonging to open[i]; the pointers hold because
        // workers no longer grows.
        std::vector<pollfd> open;
        std::vector<Worker*> owners;
        for (Worker& worker : workers) {
            if (worker.fd >= 0) {
                open.push_back({worker.fd, POLLIN, 0});
                owners.push_back(&worker);
            }
        }
        if (open.empty())
            break;
        const int ready = ::poll(open.data(), open.size(), kWaitMilliseconds);
        if (ready < 0 && errno != EINTR) {
            fault = std::string("waiting for the workers: ") + std::strerror(errno);
            stopAll();
            stopped = true;
            for (Worker& worker : workers) {
                if (worker.fd >= 0) {
                    ::close(worker.fd);
                    worker.fd = -1;
                }
            }
            break;
        }
        if (!stopped)
            run.waiting();
        for (std::size_t i = 0; i < open.size(); ++i) {
            if (open[i].revents == 0)
                continue;
            Worker& worker = *owners[i];
            std::string header, report;
            MatchRecord record;
            // The order matters: the header must be whole before a size is read from it, and the
            // size is bounded before memory is set aside for the report.
            const bool whole = ReadAll(worker.fd, RecordHeaderSize(), header) &&
                               ReportSizeOf(header) <= kLongestReport &&
                               ReadAll(worker.fd, ReportSizeOf(header), report) &&
                               DecodeRecord(header + report, record);
            if (!whole) {
                ::close(worker.fd);
                worker.fd = -1;  // the worker is done (or gone: its exit status tells)
                continue;
            }
            // After a stop the remaining records are still read, but dropped, until each pipe
            // ends.
            if (!stopped && !run.take(record)) {
                stopAll();
                stopped = true;
            }
        }
    }

    for (const Worker& worker : workers) {
        int status = 0;
        while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // A SIGTERM counts as ours only once the run was stopped; otherwise it is reported like
        // any other death.
        const bool stoppedByUs = stopped && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
        if (!clean && !stoppedByUs && fault.empty())
            fault = "worker process " + std::to_string(worker.pid) + " " + DescribeEnd(status);
    }
    return fault.empty();
}

}  // namespace app
