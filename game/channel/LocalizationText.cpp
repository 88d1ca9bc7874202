#include "game/channel/LocalizationText.h"

#include "engine/ui/Text.h"
#include "game/channel/LocalizationManager.h"

void LocalizationText::Read(engine::Fields& fields) {
    fields.Get("key", key);
}

// A key the table lacks shows as an empty text.
std::string LocalizationText::Entry(const std::string& key) {
    return LocalizationManager::GetInstance().GetValue(key).value_or("");
}

void LocalizationText::Start() {
    GetComponent<engine::Text>()->text = Entry(key);
}

void LocalizationText::Update() {
    const engine::Ref<engine::Text> widget = GetComponent<engine::Text>();
    std::string entry = Entry(key);
    if (widget->text != entry)
        widget->text = std::move(entry);
}
