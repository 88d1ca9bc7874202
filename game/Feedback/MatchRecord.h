#pragma once
// The match's figures and how it ended, kept for the end screen: the rounds played, the
// candies each side swallowed and the items each side used. When the match ends the record
// outlives the match scene, for the end scene to show and let go; a record an earlier match
// left behind goes when a new match starts. Finishing a match also counts it in the setting
// "matchesFinished", which tells a first match from the others.
#include <array>
#include <string>

#include "engine/Engine.h"

// How the loser lost its last health point.
enum class MatchEnding { Other, KillerCandy, Sweetness };

struct MatchFigures {
    int rounds = 0;
    std::array<int, 2> swallowed{};  // the player's, then the opponent's
    std::array<int, 2> itemsUsed{};
};

class MatchRecord : public engine::Component {
  public:
    static constexpr const char* kMatchesFinishedKey = "matchesFinished";

    void Awake() override;

    // The counts, through the active match's record (nothing without one).
    static void CountRound();
    static void CountSwallow(bool byPlayer);
    static void CountItemUse(bool byPlayer);
    // The last death: who won, how, and the candy's kind name when a candy did it. Only the
    // first call of a match counts.
    static void Finish(bool playerWon, MatchEnding ending, const std::string& candyName);

    // Matches finished so far, from the settings store (0 when absent or malformed).
    static int MatchesFinished();

    bool finished() const { return _finished; }
    bool playerWon() const { return _playerWon; }
    MatchEnding ending() const { return _ending; }
    const std::string& candyName() const { return _candyName; }
    const MatchFigures& figures() const { return _figures; }

  private:
    static engine::Ref<MatchRecord> Live();

    MatchFigures _figures;
    bool _finished = false;
    bool _playerWon = false;
    MatchEnding _ending = MatchEnding::Other;
    std::string _candyName;
};
