/*
 * Turns game actions into sounds by using the action's enum value as an index into parallel arrays
 * of names, banks and warning flags. Awake fills the banks from child objects, and the first
 * Update hooks the buttons. Match events reach the static Play functions, which look up the
 * existing component for each sound and hand over to PlayHere, where the bank is checked and the
 * sound started.
 */
#include "game/Feedback/ActionSounds.h"

#include <string>

#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "game/Scripts/ItemData.h"
#include "game/Scripts/Pill.h"
#include "game/SoundManager/PlayOnce.h"

namespace {

// Must stay in the enum's order: the assertion below compares only the counts, so two swapped
// names would still compile and play each other's sounds.
constexpr std::string_view kNames[] = {
    "BoxOpen",      "CandySpill",   "Hover",         "Swallow",        "HealthLost",
    "HealthGained", "SweetnessUp",  "SweetnessDown", "VaccineUse",     "VaccineAbsorb",
    "HammerSmash",  "DrugTestScan", "DrugTestSafe",  "DrugTestDeadly", "Copy",
    "Skip",         "OfferOpen",    "OptionTaken",   "Button",
};
static_assert(std::size(kNames) == static_cast<std::size_t>(ActionSound::Count));

}  // namespace

// Count is not a valid argument: it equals the array's length, 19, one past the last name.
std::string_view ActionSoundName(ActionSound sound) {
    return kNames[static_cast<std::size_t>(sound)];
}

void ActionSounds::Awake() {
    SingletonBehaviour<ActionSounds>::Awake();
    for (std::size_t i = 0; i < _banks.size(); ++i) {
        // A missing child leaves its bank empty, which is reported only when that sound is first
        // wanted.
        if (engine::Transform* child = transform().Find(kNames[i]))
            _banks[i] = child->gameObject().GetComponent<SoundManager::EffectSoundBank>();
    }
}

void ActionSounds::Update() {
    if (_buttonsHeard)
        return;
    // Once every start of the scene has run, so the click is heard after whatever the button
    // does: the pause's own button is heard, not held with the match's sounds.
    _buttonsHeard = true;
    // The listener holds a Ref and tests it on each click, since a button may outlive this
    // component. Buttons created after this single pass get no click sound.
    const engine::Ref<ActionSounds> self(this);
    for (const auto& button : engine::FindObjectsOfType<engine::Button>(true)) {
        button->onClick.AddListener([self] {
            if (self)
                self->PlayHere(ActionSound::Button, nullptr);
        });
    }
}

void ActionSounds::Listen(MatchEvents& events) {
    events.On<BoxOpened>([](const BoxOpened& open) {
        Play(ActionSound::BoxOpen, open.position);
        Play(ActionSound::CandySpill, open.position);
    });
    events.On<CandySwallowed>(
        [](const CandySwallowed& swallow) { Play(ActionSound::Swallow, swallow.position); });
    events.On<OfferOpened>(
        [](const OfferOpened& offer) { Play(ActionSound::OfferOpen, offer.position); });
    events.On<OptionTaken>(
        [](const OptionTaken& option) { Play(ActionSound::OptionTaken, option.position); });
    // The skip and the copy-cat are heard as their use begins, the others at its moment.
    events.On<ItemUsed>([](const ItemUsed& use) {
        if (use.kind == ItemData::Skip())
            Play(ActionSound::Skip, use.position);
        else if (use.kind == ItemData::CopyCat())
            Play(ActionSound::Copy, use.position);
    });
    // With verdictShown false the scan sound plays whatever killer says; only a shown verdict
    // chooses between deadly and safe.
    events.On<ItemWorked>([](const ItemWorked& work) {
        if (work.kind == ItemData::Vaccine()) {
            Play(ActionSound::VaccineUse, work.position);
        } else if (work.kind == ItemData::Hammer()) {
            Play(ActionSound::HammerSmash, work.position);
        } else if (work.kind == ItemData::DrugTest()) {
            // The opponent's verdict is not the player's to hear.
            Play(!work.verdictShown ? ActionSound::DrugTestScan
                 : work.killer      ? ActionSound::DrugTestDeadly
                                    : ActionSound::DrugTestSafe,
                 work.position);
        }
    });
}

// Silent when no ActionSounds exists, so callers need not check for one.
void ActionSounds::Play(ActionSound sound, glm::vec3 position) {
    if (const engine::Ref<ActionSounds> sounds = Existing())
        sounds->PlayHere(sound, &position);
}

void ActionSounds::Play(ActionSound sound) {
    if (const engine::Ref<ActionSounds> sounds = Existing())
        sounds->PlayHere(sound, nullptr);
}

void ActionSounds::PlayHere(ActionSound sound, const glm::vec3* position) {
    const std::size_t index = static_cast<std::size_t>(sound);
    SoundManager::EffectSoundBank* bank = _banks[index].TryGet();
    if (!bank || !bank->soundClip) {
        // The flag is kept per action, so a missing Hover bank warns once and a missing Copy bank
        // still gets its own warning.
        if (!_missingTold[index]) {
            _missingTold[index] = true;
            engine::Log::Warning(Describe() + ": no sound for '" + std::string(kNames[index]) +
                                 "' (a child of that name with a bank and its clip)");
        }
        return;
    }
    const glm::vec3 at = position ? *position : bank->transform().position();
    // A button may load the next scene in the same frame; its click is heard all the same.
    if (sound == ActionSound::Button)
        SoundManager::PlayOnceAcrossLoads(*bank, at);
    else
        SoundManager::PlayOnce(*bank, at);
}
