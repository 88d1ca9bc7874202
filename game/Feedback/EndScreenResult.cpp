/*
 * Fills the end screen once, at its start, from a finished match record, then destroys the
 * record's object. The texts and the sting are each optional, so a scene may leave any of them
 * unset. The record is read in full before it goes.
 */
#include "game/Feedback/EndScreenResult.h"

#include "engine/Content.h"
#include "game/Feedback/FeedbackTexts.h"
#include "game/Feedback/MatchRecord.h"
#include "game/SoundManager/PlayOnce.h"
#include "game/channel/LocalizationManager.h"

void EndScreenResult::Read(engine::Fields& fields) {
    fields.Get("_result", _result);
    fields.Get("_ending", _ending);
    fields.Get("_figures", _figures);
    fields.Get("_winSting", _winSting);
    fields.Get("_lossSting", _lossSting);
}

void EndScreenResult::Start() {
    engine::Ref<MatchRecord> record;
    // An unfinished record is passed over; if several are finished, the last one found is used.
    for (const auto& candidate : engine::FindObjectsOfType<MatchRecord>(true)) {
        if (candidate->finished())
            record = candidate;
    }
    if (!record)
        return;
    const bool won = record->playerWon();
    if (_result)
        _result->text = FeedbackTexts::Result(won);
    if (_figures)
        _figures->text = FeedbackTexts::Figures(record->figures(), record->difficulty());
    // Typed in the language of the moment: a half-typed text has no line in the table.
    if (_ending)
        _ending->Type(LocalizationManager::GetInstance().Translate(
            FeedbackTexts::Ending(won, record->ending(), record->candyName())));
    // A missing bank for this result means silence; the other result's sting is not used instead.
    if (SoundManager::EffectSoundBank* sting = won ? _winSting.TryGet() : _lossSting.TryGet())
        _sting = SoundManager::PlayOnce(*sting, sting->transform().position());
    // Shown: the record has done its work.
    engine::Destroy(record->gameObject());
}
