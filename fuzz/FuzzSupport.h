#pragma once
// What the fuzz targets share: a runtime over the authored content with the game's classes,
// quiet and in memory, made once per process; and checks that stop the run when they fail.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Runtime.h"
#include "game/GameTypes.h"

namespace fuzz {

inline engine::Runtime& GameRuntime() {
    static std::unique_ptr<engine::Runtime> runtime = [] {
        engine::RuntimeOptions options;
        options.contentDir = SUGARDUEL_CONTENT_DIR;
        options.seed = 1;
        options.echoLog = false;
        options.logHistory = 16;
        auto made = std::make_unique<engine::Runtime>(options);
        game::RegisterGameTypes(*made);
        return made;
    }();
    return *runtime;
}

// A fault of the reader, not of the input: the fuzzer keeps the input that showed it.
inline void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

// An empty folder of this process's own, in memory where the system offers it.
inline std::filesystem::path ScratchFolder(const char* name) {
    namespace fs = std::filesystem;
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path folder =
        base / ("sugarduel-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

}  // namespace fuzz
