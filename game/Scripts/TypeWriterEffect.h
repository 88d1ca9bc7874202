#pragma once
// Reveals a text widget's authored text letter by letter, one step every _typeWriterSpeed
// seconds, from the empty text to the whole one, with a tap of its typing sound (when it has
// one) as letters appear: at most one every _tapEvery seconds, so a fast reveal patters
// instead of buzzing.
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "game/SoundManager/EffectSoundBank.h"

class TypeWriterEffect : public engine::Component {
  public:
    void Read(engine::Fields& fields) override;
    void Start() override;
    // StartTypewriter by name, for authored UI events.
    void RegisterHooks(engine::HookTable& hooks) override;

    bool FinishedTypeWriter() const { return _finishedTypeWriter; }
    const std::string& CurrentString() const { return _currentString; }

    // A reveal started while another runs goes on beside it; both write the same widget.
    void StartTypewriter();
    engine::Routine TypewriterRoutine();
    // Types a new text instead of whatever this component is typing; given before the first
    // frame, it is the only reveal.
    void Type(const std::string& text);

  private:
    float _typeWriterSpeed = 0.1f;
    float _tapEvery = 0.1f;
    std::string _targetString;
    std::string _currentString;
    engine::Ref<engine::Text> _text;
    bool _finishedTypeWriter = false;
    engine::Ref<SoundManager::EffectSoundBank> _typingSound;
    engine::RoutineHandle _typing;  // the reveal Type started
};
