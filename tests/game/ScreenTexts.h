#pragma once
// What a player reads: the texts of every drawn text widget, with where they sit, and whether
// a text holds a Chinese character.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/Utf8.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace testsupport {

// CJK characters, their punctuation and the full-width forms ("：", "，").
inline bool HasChinese(std::string_view text) {
    for (const std::uint32_t c : engine::DecodeUtf8(text)) {
        if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
            (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF))
            return true;
    }
    return false;
}

// Figures and signs ("100%", "+") read the same in both languages.
inline bool HasWords(std::string_view text) {
    return HasChinese(text) || std::any_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// "HUD/PopUpPanel/PrimaryText".
inline std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::Transform* t = object.transform().parent(); t != nullptr; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

struct ShownText {
    engine::Ref<engine::Text> widget;
    std::string path;
    std::string text;
};

// Every text widget drawn now with its text, bottom first (an empty text draws nothing).
inline std::vector<ShownText> TextsOnScreen() {
    std::vector<ShownText> shown;
    for (const auto& graphic : engine::Ui::DrawnGraphics()) {
        const auto text = engine::DynamicRef<engine::Text>(graphic);
        if (!text || text->text.empty())
            continue;
        shown.push_back({text, PathOf(text->gameObject()), text->text});
    }
    return shown;
}

}  // namespace testsupport
