#pragma once
// The options the headless tests run with: their own content (for the game's fixture sets, over
// the content they share: a set's own file of the same name overrides it), a quiet console and,
// where the test gives one, a fixed seed.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/Runtime.h"

namespace testsupport {

inline engine::RuntimeOptions QuietOptions(std::filesystem::path contentDir,
                                           std::optional<std::uint32_t> seed = {}) {
    engine::RuntimeOptions options;
    options.contentDir = std::move(contentDir);
    // The game's fixture sets share what they have in common.
    const std::filesystem::path games = SUGARDUEL_TEST_FIXTURES "/game";
    if (options.contentDir.parent_path().parent_path() == games &&
        options.contentDir.filename() == "content")
        options.sharedContentDirs = {SUGARDUEL_TEST_FIXTURES "/shared/content"};
    options.seed = seed;
    options.echoLog = false;
    return options;
}

}  // namespace testsupport
