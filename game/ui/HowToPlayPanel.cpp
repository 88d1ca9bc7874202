#include "game/ui/HowToPlayPanel.h"

#include "engine/Content.h"

void HowToPlayPanel::Read(engine::Fields& fields) {
    fields.Get("_page", _page);
}

void HowToPlayPanel::Start() {
    Close();
}

void HowToPlayPanel::Open() {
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

engine::Ref<engine::Button> HowToPlayPanel::CloseButton() const {
    return _page ? _page->GetComponentInChildren<engine::Button>(true)
                 : engine::Ref<engine::Button>();
}

void HowToPlayPanel::RegisterHooks(engine::HookTable& hooks) {
    hooks.Add("Open", std::function<void()>([this] { Open(); }));
    hooks.Add("Close", std::function<void()>([this] { Close(); }));
}
