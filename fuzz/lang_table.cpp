// The language table: every line is read or skipped with a warning, and every key read has
// its two texts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Engine.h"
#include "fuzz/FuzzSupport.h"
#include "game/channel/LocalizationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Runtime& runtime = fuzz::GameRuntime();
    static LocalizationManager& table = [&runtime]() -> LocalizationManager& {
        runtime.settings().SetString("lang", LocalizationManager::english);  // no channel asked
        return LocalizationManager::GetInstance();
    }();
    table.dic1.clear();
    table.dic2.clear();
    table.LoadTable(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::Require(table.dic1.size() == table.dic2.size(), "each key has both texts");
    for (const auto& entry : table.dic1)
        fuzz::Require(table.GetValue(entry.first).has_value(), "a key read can be looked up");
    return 0;
}
