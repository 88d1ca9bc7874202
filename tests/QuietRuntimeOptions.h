#pragma once
// The options the headless tests run with: their own content, a quiet console and, where the
// test gives one, a fixed seed.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/Runtime.h"

namespace testsupport {

inline engine::RuntimeOptions QuietOptions(std::filesystem::path contentDir,
                                           std::optional<std::uint32_t> seed = {}) {
    engine::RuntimeOptions options;
    options.contentDir = std::move(contentDir);
    options.seed = seed;
    options.echoLog = false;
    return options;
}

}  // namespace testsupport
