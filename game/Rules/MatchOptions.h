#pragma once
// The player's two match choices in the settings store: the opponent's level, "difficulty"
// ("easy", "normal" or "hard"; normal when absent), and how the rounds are dealt, "rounds"
// ("classic", the authored rounds, or "varied", drawn anew each match; varied when absent).
// A first match (none finished yet) always plays the authored rounds, which a player learns
// on. A value of the wrong type or unknown reads as the default; nothing is written until the
// player changes a choice. A match takes both when it starts and keeps them to its end.
#include <optional>
#include <string>
#include <string_view>

namespace MatchOptions {

enum class Difficulty { Easy, Normal, Hard };
enum class Deals { Classic, Varied };

inline constexpr const char* kDifficultyKey = "difficulty";
inline constexpr const char* kRoundsKey = "rounds";

// The stored names, and back; none for a name that is no choice.
const char* Name(Difficulty difficulty);
const char* Name(Deals deals);
std::optional<Difficulty> ParseDifficulty(std::string_view name);
std::optional<Deals> ParseDeals(std::string_view name);

Difficulty StoredDifficulty();
void SetDifficulty(Difficulty difficulty);
Deals StoredDeals();
void SetDeals(Deals deals);
// The deals a match starting now plays.
Deals DealsForNewMatch();

// The next choice of a control that steps through them: easy, normal, hard, easy...
Difficulty Next(Difficulty difficulty);
Deals Next(Deals deals);

// The player-facing word for a choice, in Chinese like every text of the game: "普通", "多变".
std::string Words(Difficulty difficulty);
std::string Words(Deals deals);

}  // namespace MatchOptions
