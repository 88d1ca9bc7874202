#include "game/channel/LocalizationText.h"

#include "engine/ui/Text.h"
#include "game/channel/LocalizationManager.h"

void LocalizationText::Read(engine::Fields& fields) {
    fields.Get("key", key);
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
    // Compared in place: the text is copied only in the frame it changes.
    LocalizationManager& manager = LocalizationManager::GetInstance();
    const std::string* entry = manager.Find(key);
    if (!entry) {
        manager.ReportMissingKey(key);
        entry = &_authoredText;
    }
    if (widget->text != *entry)
        widget->text = *entry;
}
