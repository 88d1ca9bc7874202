/*
 * Shows and hides the help page and keeps exactly one of its sheets active while turning them.
 * Every turn goes through ShowSheet, which limits the index and then sets each sheet's active
 * state from it.
 */
#include "game/ui/HowToPlayPanel.h"

#include <algorithm>

#include "engine/Content.h"

void HowToPlayPanel::Read(engine::Fields& fields) {
    fields.Get("_page", _page);
    fields.Get("_closeButton", _closeButton);
    fields.Get("_sheets", _sheets);
}

void HowToPlayPanel::Start() {
    Close();
}

void HowToPlayPanel::Open() {
    // The sheet is reset before the page appears, so the one left from the last visit is not
    // shown.
    ShowSheet(0);
    if (_page)
        _page->SetActive(true);
}

void HowToPlayPanel::Close() {
    if (_page)
        _page->SetActive(false);
}

bool HowToPlayPanel::IsOpen() const {
    return _page && _page->activeInHierarchy();
}

void HowToPlayPanel::ShowSheet(int sheet) {
    const int last = static_cast<int>(_sheets.size()) - 1;
    // With three sheets, a step on from 2 asks for 3 and stays at 2. With none, last is -1, and
    // max keeps the upper bound at 0 because clamp needs low <= high.
    _sheet = std::clamp(sheet, 0, std::max(last, 0));
    for (int i = 0; i <= last; ++i) {
        if (const auto& shown = _sheets[static_cast<std::size_t>(i)])
            shown->SetActive(i == _sheet);
    }
}

engine::Ref<engine::Button> HowToPlayPanel::CloseButton() const {
    if (_closeButton)
        return _closeButton;
    return _page ? _page->GetComponentInChildren<engine::Button>(true)
                 : engine::Ref<engine::Button>();
}

void HowToPlayPanel::RegisterHooks(engine::HookTable& hooks) {
    hooks.Add("Open", std::function<void()>([this] { Open(); }));
    hooks.Add("Close", std::function<void()>([this] { Close(); }));
    hooks.Add("NextSheet", std::function<void()>([this] { NextSheet(); }));
    hooks.Add("PreviousSheet", std::function<void()>([this] { PreviousSheet(); }));
}
