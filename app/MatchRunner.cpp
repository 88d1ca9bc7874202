/*
 * Steps the runtime frame by frame through whole matches and sums them in a tally. PlayMatches
 * does the work: it waits for the match scene, reads the match once a frame through a fresh
 * MatchWatch, and judges the result by the scene that follows. RunMatches wraps it and prints the
 * tally as JSON. No input is sent from here, so the scenes change only if a player running inside
 * the runtime presses the controls. The result is 0 for a full run, 3 for a match that did not
 * start or end in time, 4 for a quit and 5 for a broken rule.
 */
#include "app/MatchRunner.h"

#include <chrono>
#include <cstdio>

#include "app/MatchInvariants.h"
#include "app/MonkeyPlayer.h"
#include "engine/animation/Animator.h"
#include "game/Feedback/MatchRecord.h"
#include "game/Scripts/RoundManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"

namespace app {

namespace {

constexpr const char* kMatchScene = "MainScene";
constexpr const char* kEndScene = "EndScene";
constexpr const char* kTitleScene = "TitleScene";

const char* StateName(RoundStates state) {
    switch (state) {
        case RoundStates::SetUp:
            return "SetUp";
        case RoundStates::PlayersTurn:
            return "PlayersTurn";
        case RoundStates::EnemysTurn:
            return "EnemysTurn";
        case RoundStates::OfferItems:
            return "OfferItems";
        case RoundStates::WinLose:
            return "WinLose";
        case RoundStates::rewardTime:
            return "rewardTime";
    }
    // Reached only by a value that none of the cases name; with no default in the switch, a
    // compiler can still warn about a new state left out.
    return "?";
}

// The field brings its own leading comma, or vanishes when the value is empty, so ToJson can chain
// these calls after its fixed fields. The value goes in as it stands and has to be plain text.
std::string Named(const char* field, const std::string& value) {
    return value.empty() ? std::string() : ",\"" + std::string(field) + "\":\"" + value + "\"";
}

// Three decimals, so 12.3456 becomes 12.346.
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// The animator of a unit's body: the one whose controller knows the death pose.
engine::Ref<engine::Animator> BodyOf(const Unit& unit) {
    // The first match wins. A unit may have other animators below it, so the controller's
    // parameter decides, not the position in the tree.
    for (const auto& animator : unit.gameObject().GetComponentsInChildren<engine::Animator>()) {
        if (animator->controller() && animator->controller()->FindParameter("Dead") >= 0)
            return animator;
    }
    return {};
}

// What one match scene shows of the match, read once a frame.
class MatchWatch {
  public:
    MatchWatch(engine::Runtime& runtime, double startedAt) : runtime_(runtime), start_(startedAt) {}

    // Call it after a frame and only while the match scene is still active. Each object is looked
    // up again until it is found, then kept.
    void Observe() {
        auto& world = runtime_.world();
        if (!rounds_)
            rounds_ = world.FindObjectOfType<RoundManager>();
        if (!units_)
            units_ = world.FindObjectOfType<UnitManager>();
        if (rounds_) {
            const RoundStates state = rounds_->CurrentState();
            // Counts entries into SetUp, not frames spent in it: SetUp, SetUp, PlayersTurn,
            // EnemysTurn, SetUp makes 2 rounds. Without seenState_ the first one would be lost,
            // because lastState_ starts as SetUp.
            if (state == RoundStates::SetUp && (!seenState_ || lastState_ != RoundStates::SetUp))
                ++rounds;
            lastState_ = state;
            seenState_ = true;
        }
        if (units_ && units_->EnemyUnit()) {
            const auto enemy = units_->EnemyUnit();
            if (!enemyBody_)
                enemyBody_ = BodyOf(*enemy);
            // The enemy's fatal loss shows at once as its death pose; its health is only
            // written in the frame the end scene is asked for.
            if (enemy->CurrentHealth() < 1 || (enemyBody_ && enemyBody_->GetBool("Dead")))
                enemyFell = true;
        }
    }

    // Unscaled time, so a match standing still in a pause runs into the time limit as well.
    double Elapsed() const { return runtime_.time().unscaledTime - start_; }
    std::string Where() const {
        std::string where = "round state ";
        where += seenState_ ? StateName(lastState_) : "(no round manager)";
        if (rounds_)
            where += rounds_->AnimationPlaying() ? ", an animation playing" : ", no animation";
        if (units_ && units_->PlayerUnit() && units_->EnemyUnit()) {
            where += ", health " + std::to_string(units_->PlayerUnit()->CurrentHealth()) +
                     " (player) and " + std::to_string(units_->EnemyUnit()->CurrentHealth()) +
                     " (enemy)";
        }
        return where;
    }

    std::int64_t rounds = 0;
    // Once true it stays true for this watch, so a pose seen in a single frame is enough to decide
    // the winner.
    bool enemyFell = false;

  private:
    engine::Runtime& runtime_;
    double start_;
    engine::Ref<RoundManager> rounds_;
    engine::Ref<UnitManager> units_;
    engine::Ref<engine::Animator> enemyBody_;
    RoundStates lastState_ = RoundStates::SetUp;
    bool seenState_ = false;
};

void WriteLastLines(engine::Runtime& runtime, std::ostream& err, std::size_t count) {
    const auto& lines = runtime.log().Lines();
    // The sizes are unsigned, so a short log must not be subtracted from: with count 40, 100 lines
    // start at index 60 and 25 lines at 0.
    const std::size_t first = lines.size() > count ? lines.size() - count : 0;
    err << "last log lines:\n";
    for (std::size_t i = first; i < lines.size(); ++i)
        err << "  " << lines[i].text << "\n";
}

}  // namespace

// The two optionals are tested for being set, not for their value, so a random run that left no
// match still writes "left":0.
std::string ToJson(const MatchTally& tally) {
    return "{\"matches\":" + std::to_string(tally.matches) +
           ",\"player_wins\":" + std::to_string(tally.playerWins) +
           ",\"enemy_wins\":" + std::to_string(tally.enemyWins) +
           ",\"rounds\":" + std::to_string(tally.rounds) +
           ",\"game_seconds\":" + Seconds(tally.gameSeconds) +
           ",\"wall_seconds\":" + Seconds(tally.wallSeconds) +
           (tally.left ? ",\"left\":" + std::to_string(*tally.left) : std::string()) +
           (tally.events ? ",\"events\":" + std::to_string(*tally.events) : std::string()) +
           Named("bot", tally.bot) + Named("difficulty", tally.difficulty) +
           Named("deals", tally.deals) +
           (tally.withDetails ? ",\"details\":" + tally.details.ToJson() : std::string()) + "}";
}

// An empty match changes nothing, and "mixed" stays once it is reached, since a later name differs
// from it: A, A, B, A gives A, A, mixed, mixed.
void Merge(std::string& sofar, const std::string& match) {
    if (sofar.empty())
        sofar = match;
    else if (!match.empty() && sofar != match)
        sofar = "mixed";
}

void ReportBrokenRule(engine::Runtime& runtime, const std::string& rule, std::ostream& err) {
    err << "sugarduel: a rule of the match broke: " << rule << "\n";
    err << "  seed "
        << (runtime.options().seed ? std::to_string(*runtime.options().seed)
                                   : std::string("(none)"))
        << ", frame " << runtime.time().frameCount << ", scene " << runtime.activeSceneName();
    if (const auto rounds = runtime.world().FindObjectOfType<RoundManager>())
        err << ", round state " << StateName(rounds->CurrentState());
    err << "\n";
    WriteLastLines(runtime, err, 40);
}

// The JSON line is written whatever the code, so a run that stopped early still shows its sums up
// to that point.
int RunMatches(engine::Runtime& runtime, std::int64_t matchCount, std::ostream& out,
               std::ostream& err, double matchTimeLimitSeconds, const RandomPlayWatch& randomPlay) {
    MatchTally tally;
    const int code =
        PlayMatches(runtime, matchCount, tally, err, matchTimeLimitSeconds, randomPlay);
    out << ToJson(tally) << "\n";
    return code;
}

int PlayMatches(engine::Runtime& runtime, std::int64_t matchCount, MatchTally& tally,
                std::ostream& err, double matchTimeLimitSeconds, const RandomPlayWatch& randomPlay,
                std::int64_t firstNumber) {
    const auto wallStart = std::chrono::steady_clock::now();
    const std::string matchScene = kMatchScene;
    // Whatever the caller had in the tally is dropped here.
    tally = MatchTally{};
    // Setting the optional to zero also switches on the branch below that counts matches left
    // through the menu.
    if (randomPlay.player)
        tally.left = 0;
    // Has to run before each return, or the times and events stay unset. The game time is the
    // runtime's clock as it reads now, while the wall time counts from wallStart.
    const auto finish = [&] {
        tally.gameSeconds = runtime.time().unscaledTime;
        tally.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        if (randomPlay.player)
            tally.events = randomPlay.player->eventsSent();
    };
    std::optional<std::string> broken;
    // One frame, and the random player's rules after it.
    const auto step = [&] {
        runtime.Step();
        // The first broken rule is kept and no more checks follow it, so the report names what
        // broke first.
        if (randomPlay.invariants && !broken)
            broken = randomPlay.invariants->Check();
        return !broken;
    };
    const auto reportBroken = [&] {
        ReportBrokenRule(runtime, *broken, err);
        finish();
        return 5;
    };
    // The matches run through the whole scene loop: the title's start control opens each one
    // and the end screen's back control returns to the title (the bot presses both).
    const auto reach = [&](const std::string& scene) {
        const double since = runtime.time().unscaledTime;
        // step() stands last in the condition, so no frame is run when the scene is already there.
        // A broken rule, a quit or the time limit ends the wait too.
        while (runtime.activeSceneName() != scene && !runtime.quitRequested() &&
               runtime.time().unscaledTime - since <= matchTimeLimitSeconds && step()) {
        }
        // Says only whether the scene is there. A rule may break in the very frame that reaches
        // it, so callers look at `broken` first.
        return runtime.activeSceneName() == scene;
    };

    while (tally.matches < matchCount) {
        const bool started = reach(matchScene);
        if (broken)
            return reportBroken();
        // A quit is passed over here: the watching loop below is then skipped, and the quit test
        // after it reports it.
        if (!started && !runtime.quitRequested()) {
            err << "sugarduel: match " << tally.matches + firstNumber << " did not start within "
                << matchTimeLimitSeconds << " s of game time (the bot presses the title's start)\n";
            WriteLastLines(runtime, err, 40);
            finish();
            return 3;
        }
        // A new watch for each match starts its rounds, its clock and the enemy's fall afresh.
        MatchWatch watch(runtime, runtime.time().unscaledTime);
        while (runtime.activeSceneName() == matchScene && !runtime.quitRequested()) {
            if (!step())
                return reportBroken();
            if (runtime.activeSceneName() != matchScene)
                break;  // the end scene has replaced the match; its objects are gone
            watch.Observe();
            if (watch.Elapsed() > matchTimeLimitSeconds) {
                err << "sugarduel: match " << tally.matches + firstNumber << " did not end within "
                    << matchTimeLimitSeconds << " s of game time; " << watch.Where() << "\n";
                WriteLastLines(runtime, err, 40);
                finish();
                return 3;
            }
        }
        // Tested before anything is counted, so the match under way stays out of the sums.
        if (runtime.quitRequested()) {
            err << "sugarduel: the game quit during match " << tally.matches + firstNumber << "\n";
            finish();
            return 4;
        }
        // The random player may leave a match through the menu; that match is over too.
        if (tally.left && runtime.activeSceneName() == kTitleScene) {
            // Left matches count as neither side's win, so matches equals player wins plus enemy
            // wins plus left.
            ++tally.matches;
            ++*tally.left;
            tally.rounds += watch.rounds;
            continue;
        }
        // Only the end scene ends a match. Leaving for another scene does not count: the first
        // start passes through the notice scene whatever scene it was asked for.
        if (runtime.activeSceneName() != kEndScene)
            continue;
        ++tally.matches;
        tally.rounds += watch.rounds;
        // The match's record outlives it for the end screen to show.
        if (const auto record = runtime.world().FindObjectOfType<::MatchRecord>();
            record && record->finished()) {
            // This record is the game's own global class, hence the leading :: in the lookup, and
            // not the app's struct of the same name.
            Merge(tally.difficulty, MatchOptions::Name(record->difficulty()));
            Merge(tally.deals, MatchOptions::Name(record->deals()));
            tally.details.Add(DetailsOf(*record));
        }
        // The end scene follows a fatal loss only; the player's own loss is never written to
        // its health before the scene goes.
        if (watch.enemyFell)
            ++tally.playerWins;
        else
            ++tally.enemyWins;
    }
    // The loop closes on the title, started.
    if (reach(kTitleScene))
        step();
    if (broken)
        return reportBroken();
    // Failing to get back to the title in time is not reported: every match asked for has been
    // counted by now.
    finish();
    return 0;
}

}  // namespace app
