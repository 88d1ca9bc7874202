#pragma once
// Named hooks a component answers: what animation events and authored button listeners call.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class HookTable {
public:
    void Add(std::string name, std::function<void()> hook) { hooks_[std::move(name)] = std::move(hook); }
    const std::function<void()>* Find(std::string_view name) const {
        const auto it = hooks_.find(name);
        return it == hooks_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, std::function<void()>, std::less<>> hooks_;
};

}  // namespace engine
