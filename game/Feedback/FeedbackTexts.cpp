/*
 * Builds the Chinese sentences for changes in the match and for its result. Most pick one of two
 * wordings by side, and the counted ones put a number between a sided opening and a shared tail.
 * The functions keep no state and return untranslated text.
 */
#include "game/Feedback/FeedbackTexts.h"

#include "game/Scripts/ItemData.h"

namespace FeedbackTexts {

namespace {

std::string Sided(bool isPlayer, const char* player, const char* opponent) {
    return isPlayer ? player : opponent;
}

// For the player, an amount of 2 and the tail "点生命", HealthLost gives "你失去了2点生命".
std::string Counted(bool isPlayer, const char* player, const char* opponent, int amount,
                    const char* tail) {
    return Sided(isPlayer, player, opponent) + std::to_string(amount) + tail;
}

}  // namespace

std::string HealthLost(bool isPlayer, int amount) {
    return Counted(isPlayer, "你失去了", "对手失去了", amount, "点生命");
}

std::string HealthGained(bool isPlayer, int amount) {
    return Counted(isPlayer, "你恢复了", "对手恢复了", amount, "点生命");
}

std::string HealthFull(bool isPlayer) {
    return Sided(isPlayer, "你的生命已满，没有变化", "对手的生命已满，没有变化");
}

std::string SweetnessUp(bool isPlayer, int amount) {
    return Counted(isPlayer, "你的甜腻值上升了", "对手的甜腻值上升了", amount, "格");
}

std::string SweetnessDown(bool isPlayer, int amount) {
    return Counted(isPlayer, "你的甜腻值下降了", "对手的甜腻值下降了", amount, "格");
}

std::string SweetnessFull(bool isPlayer) {
    return Sided(isPlayer, "你的甜腻值已满，没有变化", "对手的甜腻值已满，没有变化");
}

std::string VaccineCancelled(bool isPlayer) {
    return Sided(isPlayer, "疫苗抵消了你的甜腻值变化", "疫苗抵消了对手的甜腻值变化");
}

std::string SweetnessRanOut(bool isPlayer) {
    return Sided(isPlayer, "你的甜腻值耗尽了！", "对手的甜腻值耗尽了！");
}

std::string LastDeath(bool isPlayer) {
    return Sided(isPlayer, "你倒下了……", "对手倒下了！");
}

// Kinds are compared by address, so this must be given the shared kind object itself: a copy of it
// would match neither test. Any kind but the first two gets the copying text.
std::string AimHint(const ItemData& kind) {
    if (&kind == ItemData::DrugTest().get())
        return "点一颗糖果来检测（按Esc放回）";
    if (&kind == ItemData::Hammer().get())
        return "点一颗糖果把它砸碎（按Esc放回）";
    return "点任意一个道具来复制（按Esc放回）";
}

std::string Result(bool playerWon) {
    return playerWon ? "你赢了" : "你输了";
}

// The sentence is about the side that lost, so Sided is given playerLost, not playerWon.
std::string Ending(bool playerWon, MatchEnding ending, const std::string& candyName) {
    const bool playerLost = !playerWon;
    switch (ending) {
        case MatchEnding::KillerCandy:
            return Sided(playerLost, "你吃下了一颗致命的糖果：", "对手吃下了一颗致命的糖果：") +
                   "\n" + candyName;
        case MatchEnding::Sweetness:
            return Sided(playerLost, "你的甜腻值耗尽，失去了最后一点生命",
                         "对手的甜腻值耗尽，失去了最后一点生命");
        case MatchEnding::Other:
            break;
    }
    return Sided(playerLost, "你失去了最后一点生命", "对手失去了最后一点生命");
}

// In each pair index 0 is the player and index 1 the opponent.
std::string Figures(const MatchFigures& figures, MatchOptions::Difficulty difficulty) {
    return "回合数：" + std::to_string(figures.rounds) + "\n吞下的糖果：你 " +
           std::to_string(figures.swallowed[0]) + "，对手 " + std::to_string(figures.swallowed[1]) +
           "\n使用的道具：你 " + std::to_string(figures.itemsUsed[0]) + "，对手 " +
           std::to_string(figures.itemsUsed[1]) + "\n难度：" + MatchOptions::Words(difficulty);
}

}  // namespace FeedbackTexts
