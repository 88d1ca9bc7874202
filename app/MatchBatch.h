#pragma once
// --matches and its companions: every match in a runtime of its own, seeded from --seed and the
// match's number, so a match plays the same whichever worker plays it and whatever ran before;
// matches --first-match K on, played by --jobs worker processes, at a frame step of --step,
// summed up in one JSON line. The matches start from the stored settings as they were when the
// run began and change nothing stored.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "app/CommandLine.h"
#include "app/MatchRecord.h"

namespace engine {
class ContentCache;
}

namespace app {

// The seed of match `number` in a run seeded with `seed`.
std::uint32_t MatchSeed(std::uint32_t seed, std::int64_t number);

// What a run shows on standard error besides its reports: on a terminal the progress line,
// elsewhere (a log file, a pipe) the matches' log lines, as a single game writes them.
struct MatchBatchDisplay {
    bool progress = false;
    bool echoLog = false;
};

// Plays match `number` from the first scene to the title after its end screen. Its settings
// start as a copy of `storedSettings` (a settings file; none: empty) in the folder `scratch`.
// With `content`, the content files are read through that cache, shared with other matches.
MatchRecord PlayOneMatch(const CommandLine& commandLine, std::uint32_t seed, std::int64_t number,
                         const std::optional<std::filesystem::path>& storedSettings,
                         const std::filesystem::path& scratch, bool echoLog = false,
                         const std::shared_ptr<engine::ContentCache>& content = nullptr);

// The worker processes for a run: as many as asked for, but never more than the matches or the
// cores (each worker holds a whole game; 0 cores: not known), and at least one.
int WorkersFor(int requested, std::int64_t matches, int cores);

// The whole run; the process exit code.
int RunMatchBatch(const CommandLine& commandLine, std::ostream& out, std::ostream& err,
                  const MatchBatchDisplay& display);

}  // namespace app
