#pragma once
// Named hooks a component answers: what animation events, authored button listeners and host
// messages call. A hook may take one string argument (a host message's); others ignore it.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class HookTable {
  public:
    using Hook = std::function<void(const std::string& argument)>;

    void Add(std::string name, std::function<void()> hook) {
        hooks_[std::move(name)] = [hook = std::move(hook)](const std::string&) { hook(); };
    }
    void Add(std::string name, Hook hook) { hooks_[std::move(name)] = std::move(hook); }
    const Hook* Find(std::string_view name) const {
        const auto it = hooks_.find(name);
        return it == hooks_.end() ? nullptr : &it->second;
    }

  private:
    std::map<std::string, Hook, std::less<>> hooks_;
};

}  // namespace engine
