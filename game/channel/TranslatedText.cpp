/*
 * Tells the game's own writes from this component's by comparing the widget with the last output.
 */
#include "game/channel/TranslatedText.h"

#include "engine/ui/Text.h"
#include "game/channel/LocalizationManager.h"

void TranslatedText::OnEnable() {
    if (LocalizationManager::Existing())
        Apply();
}

void TranslatedText::LateUpdate() {
    Apply();
}

void TranslatedText::Apply() {
    const engine::Ref<engine::Text> widget = GetComponent<engine::Text>();
    if (!widget) {
        engine::Log::Error(Describe() + ": no text widget on this object to translate");
        // Stops LateUpdate from logging the same error every frame.
        SetEnabled(false);
        return;
    }
    // Without this test the English output would become the source, and switching back to Chinese
    // could not restore the original.
    if (widget->text != _shown)
        _source = widget->text;
    std::string shown = LocalizationManager::GetInstance().Translate(_source);
    if (widget->text != shown)
        widget->text = shown;
    _shown = std::move(shown);
}
