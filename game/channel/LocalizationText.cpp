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
    // Compared in place: the text is copied only in the frame it changes.
    const std::string* entry = LocalizationManager::GetInstance().Find(key);
    const std::string_view wanted = entry ? std::string_view(*entry) : std::string_view();
    if (widget->text != wanted)
        widget->text = std::string(wanted);
}
