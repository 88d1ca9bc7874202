#pragma once
// On a text widget that the scene or the game writes in Chinese (the round tip, the pop-up, the
// notice): shows that text in the current language. A new text, or a language change, shows
// before the frame is drawn; what the game wrote stays the text's source, so its Chinese (and
// every log line made from it) is untouched.
#include <string>

#include "engine/Engine.h"

class TranslatedText : public engine::Component {
  public:
    void OnEnable() override;    // a panel shown this frame shows its texts translated at once
    void LateUpdate() override;  // after everything that writes texts in the frame

    // The text as the game wrote it.
    const std::string& Source() const { return _source; }

  private:
    void Apply();

    std::string _source;
    std::string _shown;  // what this component wrote last; any other text is a new source
};
