// A template file: built or refused with an error line, never a crash. It may place the
// authored templates.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Runtime& runtime = fuzz::GameRuntime();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto built =
        runtime.content().BuildTemplateText(text, "Fuzz", "fuzz/templates/Fuzz.json");
    if (built)
        fuzz::Require(!built->empty(), "a built template has its root");
    return 0;
}
