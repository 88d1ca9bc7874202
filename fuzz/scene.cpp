// A scene file: built or refused with an error line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Runtime& runtime = fuzz::GameRuntime();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    runtime.content().BuildSceneText(text, "fuzz/scenes/Fuzz.json");
    return 0;
}
