#pragma once
// Varied rounds: each round keeps the authored round's number of boxes, killers and health
// candies, and draws anew which kinds come out, how many candies each box holds, which boxes
// hide the killers and the health candies (at most one of each per box) and where the boxes
// stand.
//
// One rule on top: no candy known to kill from the start (a box of one candy, that one a
// killer) may fall to a side that holds nothing to answer it. Both sides leave such a candy for
// last, so with n candies on the table and k of them sure killers, candies n-k+1 to n are the
// sure killers, and without items the player takes the odd ones of the round (it moves first).
// A side's answers are its hammers and skips; each answers one such candy. A deal that breaks
// the rule is drawn again; after kMostDraws the sure killers' boxes get a second candy.
#include <functional>
#include <vector>

namespace VariedDeal {

struct AuthoredRound {
    int boxes = 0;
    int killers = 0;
    int health = 0;
};

struct Limits {
    int kinds = 0;        // kinds to draw from, numbered 0 to kinds-1
    int spawnPoints = 0;  // places, numbered likewise
    int smallestBox = 1;
    int largestBox = 5;
};

// Hammers and skips in hand when the round is dealt.
struct Answers {
    int player = 0;
    int enemy = 0;
};

struct Box {
    int kind = 0;
    int candies = 0;
    int killers = 0;  // 0 or 1
    int health = 0;   // 0 or 1
    int spawnPoint = 0;
    bool operator==(const Box&) const = default;
};

// A whole number in [from, to), as engine::Random::Range draws it.
using Draw = std::function<int(int from, int to)>;

inline constexpr int kMostDraws = 64;

// The round's boxes, in the order they are laid. The authored round must fit the limits:
// no more boxes than kinds and spawn points, no more killers or health candies than boxes.
std::vector<Box> Deal(const AuthoredRound& round, const Limits& limits, const Answers& answers,
                      const Draw& draw);

// Sure killers of the round (boxes whose every candy kills) that fall to the player and to the
// enemy, by the order above.
Answers SureKillersFalling(const std::vector<Box>& boxes);
bool Playable(const std::vector<Box>& boxes, const Answers& answers);

}  // namespace VariedDeal
