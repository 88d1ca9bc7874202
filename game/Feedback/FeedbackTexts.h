#pragma once
// What the tip line and the end screen say of each action, written in Chinese like every text
// of the game (the language table gives the English; figures go in its {n} slots). Each text
// is one line of the table, so it is shown in both languages.
#include <string>

#include "game/Feedback/MatchRecord.h"

class ItemData;

namespace FeedbackTexts {

// A vital's change, once its effect is known, for the player's side or the opponent's.
std::string HealthLost(bool isPlayer, int amount);
std::string HealthGained(bool isPlayer, int amount);
std::string HealthFull(bool isPlayer);
std::string SweetnessUp(bool isPlayer, int amount);
std::string SweetnessDown(bool isPlayer, int amount);
std::string SweetnessFull(bool isPlayer);
std::string VaccineCancelled(bool isPlayer);
std::string SweetnessRanOut(bool isPlayer);
std::string LastDeath(bool isPlayer);

// What to click after taking up a two-step item, and the way to put it back.
std::string AimHint(const ItemData& kind);

// The end screen.
std::string Result(bool playerWon);
// How the match ended: on two lines when a candy did it (the second its kind's name).
std::string Ending(bool playerWon, MatchEnding ending, const std::string& candyName);
// The match's figures, and the level it was played at.
std::string Figures(const MatchFigures& figures, MatchOptions::Difficulty difficulty);

}  // namespace FeedbackTexts
