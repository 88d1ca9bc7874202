/*
 * Changes the round tip in answer to the player's item events; the opponent's are ignored, and
 * without a HUD nothing happens.
 */
#include "game/Feedback/ItemTips.h"

#include "game/Feedback/FeedbackTexts.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/MatchEvents.h"
#include "game/ui/VelUIMgr.h"

namespace ItemTips {

namespace {

void TurnText() {
    if (const auto hud = VelUIMgr::Existing())
        hud->SetRoundTipText(true);
}

}  // namespace

void Listen(MatchEvents& events) {
    events.On<ItemTakenUp>([](const ItemTakenUp& taken) {
        if (!taken.isPlayer)
            return;
        if (const auto hud = VelUIMgr::Existing())
            hud->SetRoundTipText(FeedbackTexts::AimHint(*taken.kind));
    });
    events.On<ItemUsed>([](const ItemUsed& use) {
        // A use without a candy leaves the tip line as it is.
        if (use.isPlayer && use.candy)
            TurnText();
    });
    events.On<ItemPutBack>([](const ItemPutBack& back) {
        if (back.isPlayer)
            TurnText();
    });
}

}  // namespace ItemTips
