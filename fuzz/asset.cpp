// A data asset (.asset): read into one of the game's asset classes or refused with an error
// line, never a crash. It may refer to the authored assets.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Runtime& runtime = fuzz::GameRuntime();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    runtime.resources().ReadDataAssetText(text, "Fuzz/Asset", "fuzz/Resources/Fuzz/Asset.asset");
    return 0;
}
