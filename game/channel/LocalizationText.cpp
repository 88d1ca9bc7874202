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
    LocalizationManager& manager = LocalizationManager::GetInstance();
    // Looked up again only when the language, the table or the key changed; compared in place,
    // so the text is copied only in the frame it changes.
    if (!entry_ || revision_ != manager.revision() || lookedUpKey_ != key) {
        entry_ = manager.Find(key);
        if (!entry_) {
            manager.ReportMissingKey(key);
            entry_ = &_authoredText;
        }
        revision_ = manager.revision();
        lookedUpKey_ = key;
    }
    if (widget->text != *entry_)
        widget->text = *entry_;
}
