#pragma once
// Short hints in a first match (no match finished yet in the settings store), each at the
// moment it is needed and once: open the boxes, choose a candy, what sweetness running out
// does (when the player's first drops), what an item offer is. A hint is typed out in the
// current language and stays for a while, or until the next one; a language change types it
// again in the new one. The moments are the ones the match announces; a hint shows at the end
// of the frame it became due in.
#include <array>
#include <cstddef>
#include <string>

#include "engine/Engine.h"
#include "game/Scripts/TypeWriterEffect.h"

class Unit;

class FirstMatchHints : public engine::Component {
  public:
    enum class Hint : std::size_t { OpenBoxes, ChooseCandy, Sweetness, ItemOffer, Count };
    static constexpr float kShownSeconds = 8.0f;

    void Read(engine::Fields& fields) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // The hint's text, written in Chinese.
    static const char* Text(Hint hint);
    bool WasShown(Hint hint) const { return _shown[static_cast<std::size_t>(hint)]; }
    int TimesShown() const { return _timesShown; }
    bool Showing() const;

  private:
    void Show(Hint hint);
    void Type(Hint hint);
    void Hide();

    engine::Ref<engine::GameObject> _panel;
    engine::Ref<TypeWriterEffect> _typewriter;
    bool _firstMatch = false;
    std::array<bool, static_cast<std::size_t>(Hint::Count)> _shown{};
    int _timesShown = 0;
    float _left = 0.0f;  // seconds the hint on show stays
    Hint _current = Hint::Count;
    std::string _typedIn;                 // the language it was typed in
    Hint _dueForState = Hint::Count;      // the hint of the state the round machine entered last
    engine::Ref<Unit> _sweetnessDropped;  // the player's unit, when its meter has moved
};
