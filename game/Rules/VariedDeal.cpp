/*
 * Deals a round by drawing whole candidates until one passes the rule on sure killers. Deal asks
 * DrawOnce for boxes, Playable counts whose turn each sure killer would fall on and compares that
 * with the answers held, and a failed candidate is thrown away whole. All chance comes through the
 * caller's draw function, so the same draws in the same order give the same deal.
 */
#include "game/Rules/VariedDeal.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace VariedDeal {

namespace {

// The first `count` entries of 0..size-1 in a random order (a partial shuffle), one draw each.
std::vector<int> FirstOfShuffle(int size, int count, const Draw& draw) {
    std::vector<int> order(static_cast<std::size_t>(size));
    std::iota(order.begin(), order.end(), 0);
    // Drawing from i on leaves the places already filled alone, so no entry comes twice. With size
    // 4, count 2 and draws 2 and 3, 0123 becomes 2103, then 2301, and the result is 2, 3.
    for (int i = 0; i < count && i < size; ++i)
        std::swap(order[static_cast<std::size_t>(i)],
                  order[static_cast<std::size_t>(draw(i, size))]);
    order.resize(static_cast<std::size_t>(std::clamp(count, 0, size)));
    return order;
}

std::vector<Box> DrawOnce(const AuthoredRound& round, const Limits& limits, const Draw& draw) {
    const int boxes = std::clamp(round.boxes, 0, std::min(limits.kinds, limits.spawnPoints));
    std::vector<Box> dealt(static_cast<std::size_t>(boxes));
    const std::vector<int> kinds = FirstOfShuffle(limits.kinds, boxes, draw);
    for (int i = 0; i < boxes; ++i)
        dealt[static_cast<std::size_t>(i)].kind = kinds[static_cast<std::size_t>(i)];
    for (const int box : FirstOfShuffle(boxes, round.killers, draw))
        dealt[static_cast<std::size_t>(box)].killers = 1;
    for (const int box : FirstOfShuffle(boxes, round.health, draw))
        dealt[static_cast<std::size_t>(box)].health = 1;
    for (Box& box : dealt) {
        // A box with both a killer and a health candy needs room for two, even when smallestBox is
        // 1. The upper end is exclusive, hence the + 1: with largestBox 5 such a box draws from 2
        // to 5.
        const int least = std::max(limits.smallestBox, box.killers + box.health);
        box.candies = draw(least, std::max(least, limits.largestBox) + 1);
    }
    const std::vector<int> places = FirstOfShuffle(limits.spawnPoints, boxes, draw);
    for (int i = 0; i < boxes; ++i)
        dealt[static_cast<std::size_t>(i)].spawnPoint = places[static_cast<std::size_t>(i)];
    return dealt;
}

bool SureKiller(const Box& box) {
    return box.killers > 0 && box.candies <= box.killers;
}

}  // namespace

Answers SureKillersFalling(const std::vector<Box>& boxes) {
    int candies = 0;
    int sure = 0;
    for (const Box& box : boxes) {
        candies += box.candies;
        if (SureKiller(box))
            ++sure;
    }
    Answers falling;
    // Candy i of the round (from 1) is the player's when i is odd.
    for (int i = candies - sure + 1; i <= candies; ++i) {
        // With 7 candies and 2 of them sure killers, i runs over 6 and 7: the enemy gets one and
        // the player the other.
        if (i % 2 == 1)
            ++falling.player;
        else
            ++falling.enemy;
    }
    return falling;
}

bool Playable(const std::vector<Box>& boxes, const Answers& answers) {
    const Answers falling = SureKillersFalling(boxes);
    // Each side must answer its own: spare answers on one side do not make up for a lack on the
    // other.
    return falling.player <= answers.player && falling.enemy <= answers.enemy;
}

std::vector<Box> Deal(const AuthoredRound& round, const Limits& limits, const Answers& answers,
                      const Draw& draw) {
    std::vector<Box> dealt;
    for (int attempt = 0; attempt < kMostDraws; ++attempt) {
        dealt = DrawOnce(round, limits, draw);
        if (Playable(dealt, answers))
            return dealt;
    }
    // No draw passed, so the last one is kept and mended: one candy more than its killers means a
    // box is no longer sure to kill.
    for (Box& box : dealt) {
        if (SureKiller(box))
            box.candies = box.killers + 1;
    }
    return dealt;
}

}  // namespace VariedDeal
