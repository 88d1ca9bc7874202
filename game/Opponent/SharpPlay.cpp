/*
 * Chooses the opponent's moves by putting a number on a side's state and comparing it across
 * outcomes. Worth scores a side, WorthAfterEating averages that score over what a candy may be,
 * and BestEating takes the best candy; eating, testing, skipping, smashing and vaccine choices
 * build on these. An item is spent only when its gain beats its kKeep threshold, except a smash on
 * a table of several candies, which goes by turn parity. Functions returning places give all tied
 * ones, and an empty list means no move. What-if cases are worked on copies, so the given sight
 * never changes.
 */
#include "game/Opponent/SharpPlay.h"

#include <algorithm>
#include <cmath>

#include "game/Opponent/CandyOdds.h"

namespace Sight {

namespace {

// Scores closer than this count as equal, so rounding in the odds cannot split a tie.
constexpr double kTie = 1e-9;
constexpr double kLost = -10.0;

double HealthWorth(int health) {
    if (health <= 0)
        return kLost;
    // Gives 1, 2.5, 3.5 and so on, so falling from 2 to 1 costs 1.5 while higher steps cost 1.
    return health == 1 ? 1.0 : health + 0.5;
}

// The chance that a meter this low costs a health point before it is refilled.
double SweetnessRisk(int tolerance) {
    if (tolerance <= 1)
        return 0.5;
    if (tolerance == 2)
        return 0.25;
    if (tolerance == 3)
        return 0.1;
    return 0.05;
}

bool Holds(const SideSight& side, ItemKind kind) {
    return std::find(side.items.begin(), side.items.end(), kind) != side.items.end();
}

// Counts the items that can spare a side from eating, duplicates included.
int Answers(const SideSight& side) {
    return static_cast<int>(std::count(side.items.begin(), side.items.end(), ItemKind::Hammer) +
                            std::count(side.items.begin(), side.items.end(), ItemKind::Skip));
}

// Returns the places of the highest score in ascending order, or none when no score exceeds floor.
// A tie leaves top unchanged, so a run of tiny differences cannot creep away from the first best.
template <class Score>
std::vector<std::size_t> TiedBest(std::size_t count, Score score, double floor) {
    std::vector<std::size_t> best;
    double top = floor;
    for (std::size_t i = 0; i < count; ++i) {
        const double value = score(i);
        if (value > top + kTie) {
            top = value;
            best.assign(1, i);
        } else if (std::abs(value - top) <= kTie && (!best.empty() || value > floor)) {
            best.push_back(i);
        }
    }
    return best;
}

// A copy of the table as it would stand after the test. A killer result also marks the rest of its
// kind safe, which is why such a result can be worth more than the one candy.
TableSight WithTested(const TableSight& sight, std::size_t candy, bool killer) {
    TableSight after = sight;
    CandySight& tested = after.candies[candy];
    if (!killer) {
        tested.knownSafe = true;
        return after;
    }
    tested.knownKiller = true;
    for (CandySight& other : after.candies) {
        if (&other != &tested && other.kind == tested.kind && !other.knownKiller)
            other.knownSafe = true;
    }
    return after;
}

bool SureKiller(const TableSight& sight, std::size_t candy) {
    // Also catches untested candies settled by counting: one killer left and one place for it
    // gives a chance of 1.
    return OddsOf(sight, candy).killer >= 1.0 - kTie;
}

}  // namespace

double Worth(const SideSight& side) {
    const double health = HealthWorth(side.health);
    if (side.health <= 0)
        return health;
    // The expected cost of the meter running out is taken off. Health 2 and tolerance 2 give 2.5 -
    // 0.25 * 1.5 = 2.125. WorthVaccine and KindToCopy subtract the same 0.15, so the three must
    // change together.
    const double nextLoss = health - HealthWorth(side.health - 1);
    return health - SweetnessRisk(side.tolerance) * nextLoss + (side.vaccinated ? 0.15 : 0.0);
}

double WorthAfterEating(const TableSight& sight, std::size_t candy) {
    const Odds odds = OddsOf(sight, candy);
    const SideSight& me = sight.me;

    // Any health lost refills the meter.
    SideSight killed = me;
    killed.health -= 1;
    killed.tolerance = me.maxTolerance;

    SideSight healed = me;
    // The inner max keeps a side already above its maximum from losing health by healing.
    healed.health = std::min(me.health + 1, std::max(me.maxHealth, me.health));

    SideSight ate = me;
    // A vaccine is used up in place of the candy's influence on the meter.
    if (me.vaccinated) {
        ate.vaccinated = false;
    } else {
        ate.tolerance = std::min(me.tolerance + sight.kinds[sight.candies[candy].kind].influence,
                                 me.maxTolerance);
        // An emptied meter costs a health point and refills: tolerance 1 with influence -1 reaches
        // 0, so health drops by one.
        if (ate.tolerance < 1) {
            ate.health -= 1;
            ate.tolerance = me.maxTolerance;
        }
    }
    return odds.killer * Worth(killed) + odds.health * Worth(healed) + odds.safe() * Worth(ate);
}

double BestEating(const TableSight& sight) {
    // Nothing to eat leaves the side as it is, so comparisons with Worth come out as no gain.
    if (sight.candies.empty())
        return Worth(sight.me);
    // Starts at -100, below any possible worth, so the first candy always replaces it.
    double best = kLost * 10.0;
    for (std::size_t i = 0; i < sight.candies.size(); ++i)
        best = std::max(best, WorthAfterEating(sight, i));
    return best;
}

std::vector<std::size_t> BestCandies(const TableSight& sight) {
    return TiedBest(
        sight.candies.size(), [&](std::size_t i) { return WorthAfterEating(sight, i); },
        kLost * 10.0);
}

double TestGain(const TableSight& sight, std::size_t candy) {
    const double killer = OddsOf(sight, candy).killer;
    // A candy whose nature is already settled has nothing to teach.
    if (killer <= kTie || killer >= 1.0 - kTie)
        return 0.0;
    const double ifKiller = BestEating(WithTested(sight, candy, true));
    const double ifSafe = BestEating(WithTested(sight, candy, false));
    // Each result is weighted by its chance, then the best eating without the test is taken off.
    // Knowledge pays only where it changes which candy is best or how good it is.
    return killer * ifKiller + (1.0 - killer) * ifSafe - BestEating(sight);
}

std::vector<std::size_t> TestTargets(const TableSight& sight) {
    // Between tests that gain alike, the riskier candy's tells more of the table.
    return TiedBest(
        sight.candies.size(),
        [&](std::size_t i) { return TestGain(sight, i) + 0.01 * OddsOf(sight, i).killer; },
        kKeepDrugTest);
}

bool WorthSkipping(const TableSight& sight) {
    return !sight.candies.empty() && Worth(sight.me) - BestEating(sight) > kKeepSkip;
}

std::vector<std::size_t> SmashTargets(const TableSight& sight) {
    const std::size_t candies = sight.candies.size();
    if (candies == 0)
        return {};
    if (candies == 1) {
        if (Worth(sight.me) - BestEating(sight) <= kKeepHammer)
            return {};
        // A skip hands the last candy to the other side, which is better when it cannot answer.
        if (Holds(sight.me, ItemKind::Skip) && Answers(sight.them) == 0)
            return {};
        return {0};
    }
    // Candies known to kill are left for last: with n on the table and k of them, candies n-k+1
    // to n from now fall to this side when odd. Smashing another one turns them over.
    int sure = 0;
    for (std::size_t i = 0; i < candies; ++i)
        sure += SureKiller(sight, i) ? 1 : 0;
    const int n = static_cast<int>(candies);
    // At least two candies besides the sure killers are needed, so that one is still there to eat
    // after the smash. An item that lets either side dodge a turn would upset the parity count.
    if (sure == 0 || n < sure + 2 || Holds(sight.me, ItemKind::Skip) || Answers(sight.them) > 0)
        return {};
    int mine = 0;
    for (int i = n - sure + 1; i <= n; ++i)
        mine += i % 2 == 1 ? 1 : 0;
    // Smash only if more than half the sure killers fall to this side. With 3 candies and 1
    // killer, candy 3 is odd, so it does; with 4 and 2, candies 3 and 4 split evenly and the
    // hammer is kept.
    if (2 * mine <= sure)
        return {};
    return TiedBest(
        candies,
        [&](std::size_t i) { return SureKiller(sight, i) ? -1.0 : OddsOf(sight, i).killer; }, -0.5);
}

bool WorthVaccine(const TableSight& sight) {
    if (sight.me.vaccinated || sight.candies.empty())
        return false;
    TableSight protectedSight = sight;
    protectedSight.me.vaccinated = true;
    // The vaccine's own worth as held protection is not what it gains now.
    return BestEating(protectedSight) - 0.15 - BestEating(sight) > kKeepVaccine;
}

double OfferWorth(ItemKind kind, const SideSight& me, const SideSight& them) {
    double worth = 0.0;
    switch (kind) {
        case ItemKind::DrugTest:
            worth = 1.0;
            break;
        case ItemKind::Skip:
            worth = 0.9;
            break;
        case ItemKind::Hammer:
            worth = 0.85;
            break;
        case ItemKind::Vaccine:
            worth = me.tolerance <= 2 ? 0.8 : 0.45;
            break;
        case ItemKind::CopyCat:
            // Rises from 0.5 to at most 0.8 with the number of items the other side holds.
            worth = 0.5 + 0.1 * static_cast<double>(std::min<std::size_t>(them.items.size(), 3));
            break;
        case ItemKind::Other:
            return 0.0;
    }
    const auto held = std::count(me.items.begin(), me.items.end(), kind);
    // Each one already held cuts the worth by 30 percent: a second drug test is worth 0.7, a third
    // 0.49.
    return worth * std::pow(0.7, static_cast<double>(held));
}

std::vector<std::size_t> BestOffers(const std::vector<ItemKind>& offered, const SideSight& me,
                                    const SideSight& them) {
    // The floor is under zero, so even offers of kind Other can win when nothing better is there.
    return TiedBest(
        offered.size(), [&](std::size_t i) { return OfferWorth(offered[i], me, them); }, -1.0);
}

ItemKind KindToCopy(const TableSight& sight) {
    ItemKind best = ItemKind::Other;
    double top = 0.0;
    for (const ItemKind kind :
         {ItemKind::DrugTest, ItemKind::Hammer, ItemKind::Skip, ItemKind::Vaccine}) {
        // Only kinds the other side holds can be copied; if it holds none of these four, the
        // answer stays Other.
        if (!Holds(sight.them, kind))
            continue;
        double now = 0.0;
        if (kind == ItemKind::DrugTest) {
            for (std::size_t i = 0; i < sight.candies.size(); ++i)
                now = std::max(now, TestGain(sight, i));
        } else if (kind == ItemKind::Vaccine) {
            TableSight protectedSight = sight;
            protectedSight.me.vaccinated = true;
            now = sight.me.vaccinated
                      ? 0.0
                      : std::max(0.0, BestEating(protectedSight) - 0.15 - BestEating(sight));
        } else {
            now = std::max(0.0, Worth(sight.me) - BestEating(sight));
        }
        // General worth plus what the item would gain on this table. On a tie the kind listed
        // earlier stays.
        const double worth = OfferWorth(kind, sight.me, sight.them) + now;
        if (worth > top + kTie) {
            top = worth;
            best = kind;
        }
    }
    return best;
}

}  // namespace Sight
