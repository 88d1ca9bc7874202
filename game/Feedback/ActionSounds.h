#pragma once
// The scene's sound for each action of the game: one authored bank per action, each a child
// object named after its action ("BoxOpen", "Hover", …). A sound plays where its action is and
// is let go once it has played. Every button of the scene clicks with the "Button" sound.
// A scene without the component, or without an action's bank, plays nothing for it (a missing
// bank is told once). The match's actions are heard as the match announces them
// (game/Scripts/MatchEvents.h).
#include <array>
#include <cstddef>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/Engine.h"
#include "game/Framework/SingletonBehaviour.h"
#include "game/Scripts/MatchEvents.h"
#include "game/SoundManager/EffectSoundBank.h"

enum class ActionSound : std::size_t {
    BoxOpen,
    CandySpill,
    Hover,
    Swallow,
    HealthLost,
    HealthGained,
    SweetnessUp,
    SweetnessDown,
    VaccineUse,
    VaccineAbsorb,
    HammerSmash,
    DrugTestScan,  // the opponent's test: its verdict is not the player's to hear
    DrugTestSafe,
    DrugTestDeadly,
    Copy,
    Skip,
    OfferOpen,
    OptionTaken,
    Button,
    Count
};

// The bank's child name for the action.
std::string_view ActionSoundName(ActionSound sound);

class ActionSounds : public Framework::SingletonBehaviour<ActionSounds> {
  public:
    void Awake() override;
    void Update() override;

    // Plays, for the rest of the run, the sound of each action the match announces.
    static void Listen(MatchEvents& events);

    // Plays the action's sound at a world point through the active scene's ActionSounds.
    static void Play(ActionSound sound, glm::vec3 position);
    // For sounds with no place in the world (buttons): at the bank's own position.
    static void Play(ActionSound sound);

  private:
    void PlayHere(ActionSound sound, const glm::vec3* position);

    std::array<engine::Ref<SoundManager::EffectSoundBank>,
               static_cast<std::size_t>(ActionSound::Count)>
        _banks;
    std::array<bool, static_cast<std::size_t>(ActionSound::Count)> _missingTold{};
    bool _buttonsHeard = false;
};
