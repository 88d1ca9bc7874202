#pragma once
// On a text widget: shows the language table's entry for its key in the current language, and
// puts it back within a frame whenever the language or the widget's text changes. A key the
// table lacks keeps the text the scene authored (after one warning naming the key). A panel shown
// mid-frame shows its texts in the current language in that frame already.
#include <cstdint>
#include <string>

#include "engine/Engine.h"

class LocalizationText : public engine::Component {
  public:
    std::string key = " ";

    void Read(engine::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    void Apply();

    std::string _authoredText;
    // What the last look-up found, and for which key and revision of the table.
    const std::string* entry_ = nullptr;
    std::string lookedUpKey_;
    std::uint64_t revision_ = 0;
};
