/*
 * Compares the applied language with the manager's each frame and swaps the sprite only when they
 * differ.
 */
#include "game/channel/LocalizationImage.h"

#include "engine/ui/Image.h"
#include "game/channel/LocalizationManager.h"

void LocalizationImage::Read(engine::Fields& fields) {
    fields.Get("zh", zh);
    fields.Get("en", en);
}

void LocalizationImage::OnEnable() {
    // Enabling must not create the manager, since that may need Constant's instance; Start applies
    // the picture if none exists yet.
    if (LocalizationManager::Existing())
        Apply();
}

void LocalizationImage::Start() {
    Apply();
}

void LocalizationImage::Update() {
    if (key != LocalizationManager::GetInstance().language)
        Apply();
}

void LocalizationImage::Apply() {
    key = LocalizationManager::GetInstance().language;
    if (key == LocalizationManager::chinese)
        GetComponent<engine::Image>()->sprite = zh;
    else if (key == LocalizationManager::english)
        GetComponent<engine::Image>()->sprite = en;
}
