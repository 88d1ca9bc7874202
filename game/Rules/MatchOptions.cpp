/*
 * Turns the two match choices into stored names and back, and keeps them in the settings store
 * under those names. Writing goes through Name, and the parsers search the same Name results, so
 * the two directions cannot drift apart. No choice is cached here: each call reads or writes the
 * store anew.
 */
#include "game/Rules/MatchOptions.h"

#include "engine/Engine.h"

namespace MatchOptions {

namespace {

// The match record counts the matches finished in this setting.
constexpr const char* kMatchesFinishedKey = "matchesFinished";

}  // namespace

const char* Name(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy:
            return "easy";
        case Difficulty::Hard:
            return "hard";
        case Difficulty::Normal:
            break;
    }
    return "normal";
}

const char* Name(Deals deals) {
    return deals == Deals::Classic ? "classic" : "varied";
}

std::optional<Difficulty> ParseDifficulty(std::string_view name) {
    // Each level must stand in this list: one left out could still be stored, but would read back
    // as the default. The match is exact, so "Hard" gives none.
    for (const Difficulty difficulty : {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard}) {
        if (name == Name(difficulty))
            return difficulty;
    }
    return std::nullopt;
}

std::optional<Deals> ParseDeals(std::string_view name) {
    for (const Deals deals : {Deals::Classic, Deals::Varied}) {
        if (name == Name(deals))
            return deals;
    }
    return std::nullopt;
}

Difficulty StoredDifficulty() {
    return ParseDifficulty(engine::Settings().GetString(kDifficultyKey))
        .value_or(Difficulty::Normal);
}

void SetDifficulty(Difficulty difficulty) {
    engine::Settings().SetString(kDifficultyKey, Name(difficulty));
}

Deals StoredDeals() {
    return ParseDeals(engine::Settings().GetString(kRoundsKey)).value_or(Deals::Varied);
}

void SetDeals(Deals deals) {
    engine::Settings().SetString(kRoundsKey, Name(deals));
}

Deals DealsForNewMatch() {
    // A count of 0 or less overrides even a stored "varied", without changing it; from 1 on the
    // stored choice counts.
    if (engine::Settings().GetInt(kMatchesFinishedKey, 0) <= 0)
        return Deals::Classic;
    return StoredDeals();
}

Difficulty Next(Difficulty difficulty) {
    // Hard leaves the switch and wraps round to Easy, so the steps never run out.
    switch (difficulty) {
        case Difficulty::Easy:
            return Difficulty::Normal;
        case Difficulty::Normal:
            return Difficulty::Hard;
        case Difficulty::Hard:
            break;
    }
    return Difficulty::Easy;
}

Deals Next(Deals deals) {
    return deals == Deals::Classic ? Deals::Varied : Deals::Classic;
}

std::string Words(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy:
            return "简单";
        case Difficulty::Hard:
            return "困难";
        case Difficulty::Normal:
            break;
    }
    return "普通";
}

std::string Words(Deals deals) {
    return deals == Deals::Classic ? "经典" : "多变";
}

}  // namespace MatchOptions
