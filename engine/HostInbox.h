#pragma once
// Host callbacks sent from the host's own threads, waiting for the game thread's next frame.
// A host is outside the game and may misbehave: the inbox holds a bounded number of messages of
// bounded size, and what it turned away is told on the game thread, once per drain.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Host.h"

namespace engine {

class HostInbox {
  public:
    static constexpr std::size_t kCapacity = 256;        // messages waiting at once
    static constexpr std::size_t kMaxFieldBytes = 1024;  // per name, method or argument

    struct Taken {
        std::vector<HostMessage> messages;  // in the order they arrived
        std::vector<std::string> problems;  // one line per kind of trouble since the last drain
    };

    // Any thread.
    void Post(HostMessage message);
    // Any thread: a callback that could not even be read into a message, and why.
    void Refuse(std::string_view why);
    // The game thread: everything since the last drain.
    Taken TakeAll();

  private:
    struct Turned {
        std::size_t count = 0;
        std::string first;  // what the first one was, for the line
        void Add(std::string_view what);
    };

    std::mutex mutex_;
    std::vector<HostMessage> messages_;
    Turned dropped_;  // arrived while the inbox was full
    Turned refused_;  // unreadable or oversized
};

}  // namespace engine
