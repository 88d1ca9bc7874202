#include "game/channel/LocalizationText.h"

#include "engine/ui/Text.h"
#include "game/channel/LocalizationManager.h"

void LocalizationText::Read(engine::Fields& fields) {
    fields.Get("key", key);
}

std::string LocalizationText::Entry() const {
    LocalizationManager& manager = LocalizationManager::GetInstance();
    if (auto entry = manager.GetValue(key))
        return std::move(*entry);
    manager.ReportMissingKey(key);
    return _authoredText;
}

void LocalizationText::Awake() {
    if (const engine::Ref<engine::Text> widget = GetComponent<engine::Text>())
        _authoredText = widget->text;
}

void LocalizationText::OnEnable() {
    if (LocalizationManager::Existing())
        Apply();
}

void LocalizationText::Start() {
    Apply();
}

void LocalizationText::Update() {
    Apply();
}

void LocalizationText::Apply() {
    const engine::Ref<engine::Text> widget = GetComponent<engine::Text>();
    std::string entry = Entry();
    if (widget->text != entry)
        widget->text = std::move(entry);
}
