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

class HostActivity {
  public:
    virtual ~HostActivity() = default;
    // Calls a method of the host; a query's answer comes back, an action's is empty.
    virtual HostValue Call(std::string_view method, const std::vector<HostValue>& arguments) = 0;
};

// A callback from the host, waiting for the next frame.
struct HostMessage {
    std::string objectName;  // the scene object the host addresses
    std::string method;      // the hook its components answer
    std::string argument;
};

}  // namespace engine
