#pragma once
// The host the game runs inside on a phone (the publishing channel's activity). The game calls
// its methods by name; the host answers with callbacks that arrive as named messages to a scene
// object. Off the device there is no host; tests install a fake one.
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using HostValue = std::variant<std::monostate, bool, int, std::string>;

// What a host method gives back; a host that looks methods up by signature needs it.
enum class HostResult { Void, Bool, Int, String };

// A callback from the host, waiting for the next frame.
struct HostMessage {
    std::string objectName;  // the scene object the host addresses
    std::string method;      // the hook its components answer
    std::string argument;
};

class HostActivity {
  public:
    virtual ~HostActivity() = default;
    // Calls a method of the host; a query's answer comes back, an action's is empty, and so is
    // the answer of a call that failed.
    virtual HostValue Call(std::string_view method, const std::vector<HostValue>& arguments,
                           HostResult result) = 0;
    // Callbacks that arrived since the last frame, whatever thread the host sent them on. The
    // runtime asks at the start of every frame, on the game thread.
    virtual std::vector<HostMessage> TakeMessages() { return {}; }
};

}  // namespace engine
