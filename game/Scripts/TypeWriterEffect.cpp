#include "game/Scripts/TypeWriterEffect.h"

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/Utf8.h"
#include "game/SoundManager/PlayOnce.h"

namespace {

// The reveal counts letters in 16-bit text units, as the widget's text was authored: a
// character outside the basic plane is two units. Entry i is how many bytes of the UTF-8 text
// the first i units take. A prefix that would end between the two halves of such a character
// stops before it, so the character appears only at the step where it is whole. A byte that is
// not valid UTF-8 counts as one unit and is passed on as it is.
std::vector<std::size_t> PrefixBytesPerUnit(const std::string& text) {
    std::vector<std::size_t> prefix{0};
    for (std::size_t i = 0; i < text.size();) {
        const engine::Utf8Char c = engine::ReadUtf8Char(text, i);
        if (c.valid && c.point > 0xFFFF)
            prefix.push_back(i);  // the first half alone: nothing of the character yet
        i += c.length;
        prefix.push_back(i);
    }
    return prefix;
}

}  // namespace

void TypeWriterEffect::Read(engine::Fields& fields) {
    fields.Get("_typeWriterSpeed", _typeWriterSpeed);
    fields.Get("_tapEvery", _tapEvery);
    fields.Get("_targetString", _targetString);
    fields.Get("_currentString", _currentString);
    fields.Get("_text", _text);
    fields.Get("_finishedTypeWriter", _finishedTypeWriter);
    fields.Get("_typingSound", _typingSound);
}

void TypeWriterEffect::Start() {
    // A text given to type before the first frame is what this one shows.
    if (!_typing.IsRunning())
        StartTypewriter();
}

void TypeWriterEffect::RegisterHooks(engine::HookTable& hooks) {
    hooks.Add("StartTypewriter", std::function<void()>([this] { StartTypewriter(); }));
}

void TypeWriterEffect::StartTypewriter() {
    StartRoutine(TypewriterRoutine());
}

void TypeWriterEffect::Type(const std::string& text) {
    StopAllRoutines();  // every reveal of this widget, however it was started
    _targetString = text;
    _typing = StartRoutine(TypewriterRoutine());
}

engine::Routine TypeWriterEffect::TypewriterRoutine() {
    _finishedTypeWriter = false;
    if (!_text)
        _text = GetComponent<engine::Text>();

    // n units make n + 1 steps: the empty text first, the whole text held for a full step last.
    const std::string target = _targetString;
    const std::vector<std::size_t> prefix = PrefixBytesPerUnit(target);
    std::size_t shown = 0;
    float sinceTap = _tapEvery;  // the first letter taps
    for (const std::size_t bytes : prefix) {
        _currentString = target.substr(0, bytes);
        _text->text = _currentString;
        // A tap as letters appear, not closer than _tapEvery; spaces and line breaks make none.
        // (Steps are counted, not timed: a step's rounding never skips a tap.)
        if (bytes > shown && _typingSound && _typingSound->soundClip &&
            target.find_first_not_of(" \n", shown) < bytes &&
            sinceTap >= _tapEvery - _typeWriterSpeed * 0.01f) {
            SoundManager::PlayOnce(*_typingSound, transform().position());
            sinceTap = 0.0f;
        }
        shown = bytes;
        co_await engine::Wait(_typeWriterSpeed);
        sinceTap += _typeWriterSpeed;
    }
    _finishedTypeWriter = true;
}
