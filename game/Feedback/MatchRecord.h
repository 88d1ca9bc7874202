#pragma once
// The match's figures and how it ended, kept for the end screen: the rounds played, the
// candies each side swallowed and the items each side used. When the match ends the record
// outlives the match scene, for the end scene to show and let go; a record an earlier match
// left behind goes when a new match starts. Finishing a match also counts it in the setting
// "matchesFinished", which tells a first match from the others. The record counts what the
// match announces (game/Scripts/MatchEvents.h).
#include <array>
#include <cstddef>
#include <string>

#include "engine/Engine.h"
#include "game/Rules/MatchOptions.h"
#include "game/Scripts/MatchEvents.h"

// The item kinds the figures tell apart.
enum class UsedItem { DrugTest, Hammer, Skip, Vaccine, CopyCat, Count };
inline constexpr std::size_t kUsedItemKinds = static_cast<std::size_t>(UsedItem::Count);

// Each pair: the player's, then the opponent's.
struct MatchFigures {
    int rounds = 0;
    std::array<int, 2> swallowed{};
    std::array<int, 2> itemsUsed{};
    // What a match tells of the game's balance.
    std::array<int, 2> killersSwallowed{};
    std::array<int, 2> lastCandyKillers{};  // a round's last candy swallowed, and a killer
    std::array<std::array<int, 2>, kUsedItemKinds> usesByKind{};
    std::array<int, 2> testsFoundKiller{};
    std::array<int, 2> smashedKillers{};
    std::array<int, 2> vaccineBlockedDrops{};  // a vaccine cancelled a fall of the meter
};

class MatchRecord : public engine::Component {
  public:
    static constexpr const char* kMatchesFinishedKey = "matchesFinished";

    void Awake() override;

    // Counts, for the rest of the run, what each match announces into that match's record.
    static void Listen(MatchEvents& events);

    // Matches finished so far, from the settings store (0 when absent or malformed).
    static int MatchesFinished();

    bool finished() const { return _finished; }
    bool playerWon() const { return _playerWon; }
    MatchEnding ending() const { return _ending; }
    const std::string& candyName() const { return _candyName; }
    const MatchFigures& figures() const { return _figures; }
    // The choices the match was played with, as it started.
    MatchOptions::Difficulty difficulty() const { return _difficulty; }
    MatchOptions::Deals deals() const { return _deals; }

  private:
    // The record of the match under way, or none.
    static engine::Ref<MatchRecord> Live();
    // The last death: who won, how, and the candy's kind name when a candy did it. Only the
    // first of a match counts.
    static void Finish(bool playerWon, MatchEnding ending, const std::string& candyName);

    MatchFigures _figures;
    bool _finished = false;
    bool _playerWon = false;
    MatchEnding _ending = MatchEnding::Other;
    std::string _candyName;
    MatchOptions::Difficulty _difficulty = MatchOptions::Difficulty::Normal;
    MatchOptions::Deals _deals = MatchOptions::Deals::Classic;
};
