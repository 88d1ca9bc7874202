#pragma once
// The reasoning of the hard opponent and of the expert bot, on what their side can know
// (TableSight). A state is worth its health, less the risk that a low sweetness meter costs a
// health point soon; losing the last health point is worth far less than any other loss. A
// candy is worth the state it leads to, weighed by its odds; an item is used when what it
// gains now beats keeping it for later. Each choice comes as the candidates tied for best; the
// caller draws among them.
#include <cstddef>
#include <vector>

#include "game/Opponent/TableSight.h"

namespace Sight {

// What keeping an item for later is worth, in health points: an item is used only when it
// gains more than that now.
inline constexpr double kKeepDrugTest = 0.1;
inline constexpr double kKeepHammer = 0.6;
inline constexpr double kKeepSkip = 0.6;
inline constexpr double kKeepVaccine = 0.15;

double Worth(const SideSight& side);
double WorthAfterEating(const TableSight& sight, std::size_t candy);
// The best worth a candy on the table leads to (the side's own worth on an empty table).
double BestEating(const TableSight& sight);
std::vector<std::size_t> BestCandies(const TableSight& sight);

// What a drug test on the candy would gain: the better choice it allows, weighed by its
// two outcomes.
double TestGain(const TableSight& sight, std::size_t candy);
// The candies worth testing now (none when no test pays).
std::vector<std::size_t> TestTargets(const TableSight& sight);
// The candies worth smashing now: the last one when eating it costs too much (unless a skip
// would hand it to a side that cannot answer it), or, when the candies known to kill would fall
// to this side at the end, the riskiest other one, which turns them over to the other side.
std::vector<std::size_t> SmashTargets(const TableSight& sight);
// Every candy left costs more to eat than a skip is worth keeping.
bool WorthSkipping(const TableSight& sight);
bool WorthVaccine(const TableSight& sight);
// The other side's item most worth a copy now; Other when none is.
ItemKind KindToCopy(const TableSight& sight);
// What an offered item of the kind is worth to the side.
double OfferWorth(ItemKind kind, const SideSight& me, const SideSight& them);
// The offered items (by their places among the offers) worth most to the side.
std::vector<std::size_t> BestOffers(const std::vector<ItemKind>& offered, const SideSight& me,
                                    const SideSight& them);

}  // namespace Sight
