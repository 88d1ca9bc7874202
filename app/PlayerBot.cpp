/*
 * Plays the player's side through the pointer, as a person would. AfterLateUpdate runs once a
 * frame, logs the candies that left the table, and moves a small cycle on: choose and point,
 * press, release, verify. ChooseAction picks a target from the round's state, AimAt finds a
 * visible point on it, and TookEffect reads from the game whether the click did anything. Failed
 * clicks are remembered per target and per point and steer later choices elsewhere, until
 * something works or the player's turn is over. At most one input event goes out per frame, and
 * the cooldown spaces the actions.
 */
#include "app/PlayerBot.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include <glm/geometric.hpp>

#include "app/BotItemPolicy.h"
#include "app/ExpertChoices.h"
#include "app/ShellControls.h"
#include "app/VisiblePoints.h"
#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/Scripts/Item.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/Pill.h"
#include "game/Scripts/PillContainer.h"
#include "game/Scripts/PillData.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"

namespace app {

namespace {

constexpr float kPause = 0.4f;          // between two actions, as a person would
constexpr float kReadTheResult = 3.0f;  // on the end screen, before pressing on
constexpr float kRestingSpeed = 0.05f;  // pills slower than this have come to rest
// A target another one keeps covering: after this many misses the bot looks elsewhere.
constexpr int kMissesPerTarget = 3;
// Pixels within which two aims at one target count as the same point.
constexpr float kSamePoint = 2.0f;

// Takes a point already projected: z is the depth, so a point behind the camera fails even when
// its x and y fit.
bool OnScreen(const engine::Camera& camera, glm::vec3 screen) {
    return screen.z > 0.0f && screen.x >= 0.0f && screen.y >= 0.0f &&
           screen.x <= static_cast<float>(camera.pixelWidth()) &&
           screen.y <= static_cast<float>(camera.pixelHeight());
}

// Kinds without a counterpart become None, which ChooseTurnAction takes as using no item.
BotItem FromSight(Sight::ItemKind kind) {
    switch (kind) {
        case Sight::ItemKind::DrugTest:
            return BotItem::DrugTest;
        case Sight::ItemKind::Hammer:
            return BotItem::Hammer;
        case Sight::ItemKind::Skip:
            return BotItem::Skip;
        case Sight::ItemKind::Vaccine:
            return BotItem::Vaccine;
        case Sight::ItemKind::CopyCat:
            return BotItem::CopyCat;
        case Sight::ItemKind::Other:
            break;
    }
    return BotItem::None;
}

// Goes by the item's data, not its name; an item without data, or with data of another kind, is
// None.
BotItem KindOf(const Item& item) {
    const auto& kind = item.AssignedItemData();
    if (!kind)
        return BotItem::None;
    if (kind == ItemData::DrugTest())
        return BotItem::DrugTest;
    if (kind == ItemData::Hammer())
        return BotItem::Hammer;
    if (kind == ItemData::Skip())
        return BotItem::Skip;
    if (kind == ItemData::Vaccine())
        return BotItem::Vaccine;
    if (kind == ItemData::CopyCat())
        return BotItem::CopyCat;
    return BotItem::None;
}

std::string NameOf(const Item& item) {
    return item.AssignedItemData() ? item.AssignedItemData()->itemName : std::string("?");
}

std::string NameOf(const Pill& pill) {
    return pill.AssignedPillData() ? pill.AssignedPillData()->pillName : std::string("?");
}

// A pill without data counts as having no influence, neither good nor bad.
int InfluenceOf(const Pill& pill) {
    return pill.AssignedPillData() ? pill.AssignedPillData()->toleranceInfluence : 0;
}

// Whether a killer of the pill's kind is still among these pills: once it has gone, the rest of
// the kind are safe.
bool KindHoldsKiller(const std::vector<engine::Ref<Pill>>& onTable, const Pill& pill) {
    // The list must hold no empty references, which SeeTable sees to. The pill itself is among
    // those compared, so a killer on the table finds its own kind holding one.
    return std::any_of(onTable.begin(), onTable.end(), [&](const engine::Ref<Pill>& other) {
        return other->AssignedPillData() == pill.AssignedPillData() && other->IsKillerPill();
    });
}

template <class T>
bool Contains(const std::vector<engine::Ref<T>>& list, const engine::Ref<T>& object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

// The middle of what the pointer has to hit.
glm::vec3 HitPointOf(const Item& item) {
    // The collider's centre may lie away from the item's origin, and a press at the origin could
    // then miss.
    const auto collider = item.GetComponent<engine::BoxCollider>();
    return collider ? item.transform().TransformPoint(collider->center())
                    : item.transform().position();
}

std::vector<engine::Ref<Item>> Alive(const std::vector<engine::Ref<Item>>& items) {
    std::vector<engine::Ref<Item>> alive;
    for (const auto& item : items) {
        if (item)
            alive.push_back(item);
    }
    return alive;
}

std::vector<engine::Ref<Item>> OfKind(const std::vector<engine::Ref<Item>>& items, BotItem kind) {
    std::vector<engine::Ref<Item>> found;
    for (const auto& item : items) {
        // Asked for None, this returns the items of no known kind, so callers that mean "nothing"
        // have to test for that first.
        if (item && KindOf(*item) == kind)
            found.push_back(item);
    }
    return found;
}

}  // namespace

int PlayerBot::MissesOf(const engine::Ref<engine::GameObject>& target) const {
    for (const auto& [object, count] : misses_) {
        if (object == target)
            return count;
    }
    return 0;
}

// Holds until the misses are cleared, which happens when an action takes effect or when
// ChooseAction finds that it is not the player's turn.
bool PlayerBot::Refused(const engine::Ref<engine::GameObject>& target) const {
    return MissesOf(target) >= kMissesPerTarget;
}

// The tiers come best first: the first one with a target not yet refused decides, with a random
// draw inside it. With A refused in the first tier and B and C in the second, B or C is drawn;
// once all three have refused, A is tried again. The result is empty only when no tier holds a
// live object.
template <class T>
engine::Ref<T> PlayerBot::PickPreferred(const std::vector<std::vector<engine::Ref<T>>>& tiers) {
    const auto pick = [&](const std::vector<engine::Ref<T>>& from) -> engine::Ref<T> {
        // The list must not be empty, as there would be no index to draw.
        return from[static_cast<std::size_t>(random_.Range(0, static_cast<int>(from.size())))];
    };
    for (const auto& tier : tiers) {
        std::vector<engine::Ref<T>> answering;
        for (const auto& candidate : tier) {
            if (candidate && !Refused(engine::Ref<engine::GameObject>(candidate->gameObject())))
                answering.push_back(candidate);
        }
        if (!answering.empty())
            return pick(answering);
    }
    // Every target has refused: any of the best again rather than none.
    for (const auto& tier : tiers) {
        std::vector<engine::Ref<T>> alive;
        for (const auto& candidate : tier) {
            if (candidate)
                alive.push_back(candidate);
        }
        if (!alive.empty())
            return pick(alive);
    }
    return {};
}

// False means nothing to do in this frame; the caller simply asks again in the next one.
bool PlayerBot::ChooseAction(Action& action) {
    auto& world = runtime_.world();
    // Found without the singletons' error line: outside a match there is simply nothing to do.
    const auto rounds = world.FindObjectOfType<RoundManager>();
    const auto pills = world.FindObjectOfType<PillManager>();
    if (!rounds || !pills)
        return false;
    if (rounds->CurrentState() != RoundStates::PlayersTurn) {
        misses_.clear();  // a new turn, a new table
        missedPoints_.clear();
    }
    // The point is projected through the camera now but pressed two frames later, so a camera
    // still on its way would put the press beside the target.
    if (const auto brain = world.FindObjectOfType<engine::CameraBrain>();
        brain && brain->IsBlending())
        return false;

    // Both states offer items in the same way. Here and in the set-up only the point is filled in;
    // no target is named for the press to be checked against.
    if (rounds->CurrentState() == RoundStates::OfferItems ||
        rounds->CurrentState() == RoundStates::rewardTime)
        return ChooseItemOption(action.worldPoint);
    if (rounds->CurrentState() == RoundStates::SetUp) {
        // The first box still there will do; the order of the list decides.
        for (const auto& box : pills->CurrentPillContainers()) {
            if (box) {
                action.worldPoint = box->transform().position();
                return true;
            }
        }
        return false;
    }
    // A running animation holds back the turn's actions only; the choices above go ahead without
    // this test.
    if (rounds->CurrentState() != RoundStates::PlayersTurn || rounds->AnimationPlaying())
        return false;
    const auto units = world.FindObjectOfType<UnitManager>();
    if (!units || !units->PlayerUnit() || !units->EnemyUnit())
        return false;
    return ChooseTurnAction(action, *pills, *units);
}

// Sorts the table into what the player knows and fills the plain numbers ItemToUse decides by. No
// result means the table is not ready: a pill is still moving, or there is none.
std::optional<PlayerBot::TurnSight> PlayerBot::SeeTable(PillManager& pills, Unit& player,
                                                        Unit& enemy) const {
    TurnSight sight;
    for (const auto& pill : pills.CurrentPills()) {
        if (!pill)
            continue;
        // A kinematic body is not driven by physics, so its speed says nothing about whether it
        // has settled.
        if (const auto body = pill->RB();
            body && !body->isKinematic() && glm::length(body->velocity()) > kRestingSpeed)
            return std::nullopt;  // wait for the table to settle
        sight.onTable.push_back(pill);
    }
    // ChooseTurnAction and AimHeldItem rely on this: their last tier is the whole table, so with
    // one pill or more a target is certain.
    if (sight.onTable.empty())
        return std::nullopt;

    // What the player knows and sees of the table.
    for (const auto& pill : sight.onTable) {
        // Each pill lands in exactly one of the three lists, killers being asked first, so their
        // counts add up to the pills on the table.
        if (Contains(player.KnownKillerPills(), pill))
            sight.knownKillers.push_back(pill);
        else if (Contains(player.KnownSafePills(), pill))
            sight.knownSafe.push_back(pill);
        else
            sight.unknown.push_back(pill);
        // A separate mark on top of that sorting, taken from what the pills really are and not
        // from what the player knows.
        if (!KindHoldsKiller(sight.onTable, *pill))
            sight.killerFree.push_back(pill);
    }
    BotTurnView& view = sight.view;
    for (const auto& item : Alive(player.ChosenItems())) {
        // Items that keep being missed are left out, so the policy does not choose one the pointer
        // cannot get at. The two held lists grow together and keep the same order.
        if (!Refused(engine::Ref<engine::GameObject>(item->gameObject()))) {
            sight.held.push_back(item);
            view.held.push_back(KindOf(*item));
        }
    }
    for (const auto& item : Alive(enemy.ChosenItems()))
        view.opponents.push_back(KindOf(*item));
    view.pillsOnTable = static_cast<int>(sight.onTable.size());
    view.unknownPills = static_cast<int>(sight.unknown.size());
    view.knownSafe = static_cast<int>(sight.knownSafe.size());
    view.knownKillers = static_cast<int>(sight.knownKillers.size());
    view.knowsTolerancePill = std::any_of(sight.knownSafe.begin(), sight.knownSafe.end(),
                                          [](const auto& pill) { return InfluenceOf(*pill) >= 1; });
    view.kindWithoutKiller = !sight.killerFree.empty();
    view.tolerance = player.CurrentTolerance();
    view.vaccinated = player.HasVaccine();
    return sight;
}

// The order matters: an item already in use waits for its aim and comes first, then a new item may
// be started, and a pill is taken only when neither applies.
bool PlayerBot::ChooseTurnAction(Action& action, PillManager& pills, UnitManager& units) {
    Unit& player = *units.PlayerUnit();
    Unit& enemy = *units.EnemyUnit();
    const std::optional<TurnSight> sight = SeeTable(pills, player, enemy);
    if (!sight)
        return false;
    if (player.CurrentlyUsingItem())
        return AimHeldItem(action, player, enemy, sight->onTable);

    const bool expert = kind_ == BotKind::Expert;
    const BotItem use =
        expert ? FromSight(expert::ItemToUse(units.PlayerUnit())) : ItemToUse(sight->view);
    if (use != BotItem::None) {
        // The wanted kind may have no item left in sight->held, for instance because all of them
        // were refused; the turn then goes on to a pill instead of stalling.
        if (const auto item = PickPreferred<Item>({OfKind(sight->held, use)})) {
            action.intent = Intent::UseItem;
            action.item = item;
            action.target = engine::Ref<engine::GameObject>(item->gameObject());
            action.worldPoint = HitPointOf(*item);
            return true;
        }
    }

    // The known safe pill that does the meter most good.
    std::vector<engine::Ref<Pill>> bestSafe;
    // Finds the highest influence first, then collects every pill that has it: 1, 2 and 2 leave
    // the two pills of 2 to draw from. With no known safe pill, bestSafe stays empty and its tier
    // is passed over.
    int highest = -1000;
    for (const auto& pill : sight->knownSafe)
        highest = std::max(highest, InfluenceOf(*pill));
    for (const auto& pill : sight->knownSafe) {
        if (InfluenceOf(*pill) == highest)
            bestSafe.push_back(pill);
    }
    // The expert names its candies and falls back on the whole table. The other bot goes from
    // surely safe to unknown, and known killers come up only through the last tier.
    const auto choice =
        expert ? PickPreferred<Pill>({expert::CandiesToTake(units.PlayerUnit()), sight->onTable})
               : PickPreferred<Pill>({bestSafe, sight->knownSafe, sight->killerFree, sight->unknown,
                                      sight->onTable});
    action.intent = Intent::TakePill;
    action.pill = choice;
    // The object the pointer must be over when the press comes; Press compares against it.
    action.target = engine::Ref<engine::GameObject>(choice->gameObject());
    action.worldPoint = choice->transform().position();
    return true;
}

// Call it only while the player has an item in use, since that item is read at once. False means
// that the item needs no aim and the bot waits.
bool PlayerBot::AimHeldItem(Action& action, Unit& player, Unit& enemy,
                            const std::vector<engine::Ref<Pill>>& onTable) {
    const engine::Ref<Item> inUse = player.CurrentlyUsingItem();
    action.item = inUse;
    const BotItem kind = KindOf(*inUse);
    if (kind == BotItem::CopyCat) {
        const auto theirs = Alive(enemy.ChosenItems());
        std::vector<BotItem> kinds;
        for (const auto& item : theirs)
            kinds.push_back(KindOf(*item));
        // Nothing of theirs answers: one of its own; with nothing at all, it goes back.
        std::vector<engine::Ref<Item>> mine;
        // Another CopyCat is held back here and comes in only with the last tier below, when
        // nothing else can be copied.
        for (const auto& item : Alive(player.ChosenItems())) {
            if (KindOf(*item) != BotItem::CopyCat)
                mine.push_back(item);
        }
        const BotItem wanted = kind_ == BotKind::Expert
                                   ? FromSight(expert::KindToCopy(engine::Ref<Unit>(&player)))
                                   : BestToCopy(kinds);
        // From best to worst: the wanted kind among the opponent's items, any of the opponent's,
        // one of the player's own, and last any own item at all.
        const auto target = PickPreferred<Item>(
            {OfKind(theirs, wanted), theirs, mine, Alive(player.ChosenItems())});
        if (!target) {
            // Putting back is a click on the item in use itself, so it becomes the target.
            action.intent = Intent::PutBack;
            action.target = engine::Ref<engine::GameObject>(inUse->gameObject());
            action.worldPoint = HitPointOf(*inUse);
            return true;
        }
        action.intent = Intent::AimAtItem;
        action.aimedItem = target;
        action.target = engine::Ref<engine::GameObject>(target->gameObject());
        action.worldPoint = HitPointOf(*target);
        return true;
    }
    if (kind != BotItem::DrugTest && kind != BotItem::Hammer)
        return false;  // no other kind waits for an aim

    std::vector<engine::Ref<Pill>> knownKillers, unknown, unknownRisky;
    for (const auto& pill : onTable) {
        if (Contains(player.KnownKillerPills(), pill)) {
            knownKillers.push_back(pill);
            continue;
        }
        // Known safe pills join neither list, as there is nothing to learn or smash there; they
        // remain reachable through onTable.
        if (Contains(player.KnownSafePills(), pill))
            continue;
        unknown.push_back(pill);
        if (KindHoldsKiller(onTable, *pill))
            unknownRisky.push_back(pill);
    }
    // A test tells most where a killer may still be.
    std::vector<engine::Ref<Pill>> chosen;
    // For the other bot `chosen` stays empty, and PickPreferred goes straight on to the next tier.
    if (kind_ == BotKind::Expert) {
        chosen = kind == BotItem::Hammer ? expert::SmashTargets(engine::Ref<Unit>(&player))
                                         : expert::TestTargets(engine::Ref<Unit>(&player));
    }
    // The expert never falls back on where a killer really is: it cannot know that.
    if (kind_ == BotKind::Expert)
        unknownRisky.clear();
    // The hammer goes for known killers early. A test leaves them to the last tier, since it would
    // tell nothing new about them.
    const auto target =
        kind == BotItem::Hammer
            ? PickPreferred<Pill>({chosen, knownKillers, unknownRisky, unknown, onTable})
            : PickPreferred<Pill>({chosen, unknownRisky, unknown, onTable});
    action.intent = Intent::AimAtPill;
    action.pill = target;
    action.target = engine::Ref<engine::GameObject>(target->gameObject());
    action.worldPoint = target->transform().position();
    return true;
}

// The expert's wishes come first; when it names none, or for the other bot, any option still there
// may be drawn.
bool PlayerBot::ChooseItemOption(glm::vec3& worldPoint) {
    const auto units = runtime_.world().FindObjectOfType<UnitManager>();
    if (!units || !units->PlayerUnit())
        return false;
    std::vector<engine::Ref<Item>> options;
    if (kind_ == BotKind::Expert)
        options = expert::OffersToTake(units->PlayerUnit());
    if (options.empty()) {
        for (const auto& option : units->PlayerUnit()->ItemOptions()) {
            if (option)
                options.push_back(option);
        }
    }
    // The options may not be laid out yet, so this is no failure and the next frame looks again.
    if (options.empty())
        return false;
    const auto& choice =
        options[static_cast<std::size_t>(random_.Range(0, static_cast<int>(options.size())))];
    worldPoint = HitPointOf(*choice);
    return true;
}

// Reads the result from the game's state in the frame after the release, with a different sign for
// each intent. True also stands for "no use trying again".
bool PlayerBot::TookEffect() const {
    const auto rounds = runtime_.world().FindObjectOfType<RoundManager>();
    const auto units = runtime_.world().FindObjectOfType<UnitManager>();
    if (!rounds || !units || !units->PlayerUnit())
        return true;  // the match is over; nothing to try again
    const auto player = units->PlayerUnit();
    switch (action_.intent) {
        case Intent::TakePill:
            // Any of three signs will do: an animation has started, the pill is gone, or the turn
            // has passed on.
            return rounds->AnimationPlaying() || !action_.pill ||
                   rounds->CurrentState() != RoundStates::PlayersTurn;
        case Intent::UseItem:
            // Its use starts by taking it out of the held items.
            return !Contains(player->ChosenItems(), action_.item);
        case Intent::AimAtPill:
        case Intent::AimAtItem:
            // An item that is still in use with nothing playing means that the click did not reach
            // its target.
            return rounds->AnimationPlaying() || !(player->CurrentlyUsingItem() == action_.item);
        case Intent::PutBack:
            // An animation is no proof here; only the item's leaving the hand counts.
            return !(player->CurrentlyUsingItem() == action_.item);
        case Intent::Other:
            break;
    }
    return true;
}

void PlayerBot::ReportEffect() {
    switch (action_.intent) {
        case Intent::UseItem:
            if (action_.item) {
                engine::Log::Info("[autoplay] 玩家使用道具：" + NameOf(*action_.item));
            }
            break;
        case Intent::AimAtPill:
        case Intent::AimAtItem: {
            const std::string what =
                action_.intent == Intent::AimAtPill
                    ? (action_.pill ? "糖果：" + NameOf(*action_.pill) : std::string("糖果"))
                    : (action_.aimedItem ? "道具：" + NameOf(*action_.aimedItem)
                                         : std::string("道具"));
            engine::Log::Info("[autoplay] " +
                              (action_.item ? NameOf(*action_.item) : std::string("道具")) +
                              "对准了" + what);
            break;
        }
        case Intent::PutBack:
            if (action_.item)
                engine::Log::Info("[autoplay] 没有可复制的道具，放回" + NameOf(*action_.item));
            break;
        // Not logged here, because ReportSwallowedPills writes a line when the pill leaves the
        // table.
        case Intent::TakePill:
        case Intent::Other:
            break;
    }
    // An effect changes what lies where, so old misses say nothing about the next aim.
    misses_.clear();
    missedPoints_.clear();
}

// Keeps two records: the point, so that AimAt tries another one on the same target, and a count
// per target, which makes Refused give it up.
void PlayerBot::Missed() {
    // Without a visible point there was no aim; then only the count grows.
    if (aimed_)
        missedPoints_.emplace_back(action_.target, *aimed_);
    for (auto& [object, count] : misses_) {
        if (object == action_.target) {
            // Tested for equality, so the message comes once, at the third miss, and not again at
            // the fourth.
            if (++count == kMissesPerTarget)
                engine::Log::Info("[autoplay] 点不中，换一个目标");
            return;
        }
    }
    misses_.emplace_back(action_.target, 1);
}

// Compares the table with the one of the frame before, so it has to run every frame, whatever the
// bot itself is doing.
void PlayerBot::ReportSwallowedPills() {
    const auto rounds = runtime_.world().FindObjectOfType<RoundManager>();
    const auto pills = runtime_.world().FindObjectOfType<PillManager>();
    if (!rounds || !pills) {
        // Forgotten outside a match, or the old table's pills would be logged as taken when the
        // next match begins.
        lastPills_.clear();
        return;
    }
    const auto& now = pills->CurrentPills();
    for (const auto& [pill, kind] : lastPills_) {
        if (std::find(now.begin(), now.end(), pill) != now.end())
            continue;
        // The turn is the one noted in the last frame, when the pill was still there; the state
        // may have moved on since.
        engine::Log::Info(std::string("[autoplay] ") + (lastWasPlayersTurn_ ? "玩家" : "敌人") +
                          "的回合，一颗糖果离开了桌面：" + kind);
    }
    lastPills_.clear();
    for (const auto& pill : now) {
        if (!pill)
            continue;
        // The name is stored along with the pill, because it can no longer be read once the pill
        // is gone.
        lastPills_.emplace_back(pill, NameOf(*pill));
    }
    lastWasPlayersTurn_ = rounds->CurrentState() == RoundStates::PlayersTurn;
}

void PlayerBot::AfterLateUpdate() {
    ReportSwallowedPills();
    auto* input = runtime_.FindService<engine::InputService>();
    if (!input)
        return;
    switch (step_) {
        case Step::Press:
            // In the turn the press goes only where the pointer has found its target: another
            // pill, an item in front or a control would take it instead.
            if (action_.intent != Intent::Other &&
                !(input->objectUnderPointer() == action_.target)) {
                // Nothing has been pressed yet, so the bot can go straight back to choosing
                // without a release.
                Missed();
                step_ = Step::Choose;
                cooldown_ = kPause;
                return;
            }
            input->PressPointer();
            step_ = Step::Release;
            return;
        case Step::Release:
            input->ReleasePointer();
            // Only the actions of a turn can be verified; others have no effect that TookEffect
            // could look for.
            step_ = action_.intent == Intent::Other ? Step::Choose : Step::Verify;
            cooldown_ = kPause;
            return;
        case Step::Verify:
            // The release was handled at the start of this frame.
            if (TookEffect())
                ReportEffect();
            else
                Missed();
            // Goes on below instead of returning, but the pause set at the release still has to
            // run out before the next choice.
            step_ = Step::Choose;
            break;
        case Step::Choose:
            break;
    }
    // A new end screen is read before anything is pressed on it.
    const bool onEndScreen = runtime_.activeSceneName() == "EndScene";
    // Only the first frame on the end screen sets the longer wait; setting it in every frame would
    // keep the bot there for good.
    if (onEndScreen && !wasOnEndScreen_)
        cooldown_ = kReadTheResult;
    wasOnEndScreen_ = onEndScreen;
    cooldown_ -= runtime_.time().unscaledDeltaTime;  // the open menu stops scaled time
    if (cooldown_ > 0.0f)
        return;

    // Outside a match: the title's start control, the end screen's back control.
    if (const auto control = ShellControlToPress(runtime_.world())) {
        // A fresh action drops the last turn's target, which Press would otherwise look for under
        // the pointer.
        action_ = Action{};
        input->MovePointer(*control);
        step_ = Step::Press;
        return;
    }
    Action action;
    if (!ChooseAction(action))
        return;
    const auto camera = engine::Camera::main();
    if (!camera)
        return;
    action_ = action;
    // Cleared before aiming, so that Missed does not note the previous action's point against this
    // target.
    aimed_.reset();
    std::optional<glm::vec2> aim;
    if (action_.intent != Intent::Other && action_.target) {
        aim = AimAt(*camera, *input);
    } else {
        const glm::vec3 screen = camera->WorldToScreenPoint(action.worldPoint);
        if (OnScreen(*camera, screen))
            aim = glm::vec2(screen);
    }
    // A turn's target with no point left to try counts as a miss, so after three of these another
    // one is chosen. Other points are simply looked at again in the next frame.
    if (!aim) {
        if (action_.intent != Intent::Other) {
            Missed();
            cooldown_ = kPause;
        }
        return;
    }
    aimed_ = aim;
    // The move lands next frame; the press a frame later, over whatever the pointer entered.
    input->MovePointer(*aim);
    step_ = Step::Press;
}

// The target must be set, which the caller tests. No result means that nothing of it shows, or
// that each visible point has missed before.
std::optional<glm::vec2> PlayerBot::AimAt(const engine::Camera& camera,
                                          const engine::InputService& input) const {
    // What shows of the target, the middle first; a point that missed once is not tried again
    // in this turn (the part of a candy that an item or another candy hides).
    for (const glm::vec2 point : VisiblePointsOf(*action_.target, camera, input)) {
        // Points closer than 2 pixels count as one: after a miss at (100, 100), the point (101,
        // 101) is skipped at a distance of about 1.4, while (102, 100) may be tried.
        const bool missedThere =
            std::any_of(missedPoints_.begin(), missedPoints_.end(), [&](const auto& missed) {
                return missed.first == action_.target &&
                       glm::length(missed.second - point) < kSamePoint;
            });
        if (!missedThere)
            return point;
    }
    return std::nullopt;
}

}  // namespace app
