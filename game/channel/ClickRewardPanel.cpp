/*
 * Turns quick tapping into a rewarded video request. Taps and the per-frame drain both go through
 * the clickValue setter, which moves the bar and alone decides the win.
 */
#include "game/channel/ClickRewardPanel.h"

#include <algorithm>

#include "engine/Time.h"
#include "game/Scripts/ExtraItemOffer.h"
#include "game/channel/Constant.h"

void ClickRewardPanel::Read(engine::Fields& fields) {
    fields.Get("playAnim", playAnim);
    fields.Get("sliderValue", sliderValue);
    fields.Get("clickBtn", clickBtn);
}

void ClickRewardPanel::Start() {
    const engine::Ref<ClickRewardPanel> self(this);
    clickBtn->onClick.AddListener([self] {
        self->clickValue(self->ClickValue + kStep);
        self->playAnim->Rewind();
        self->playAnim->Play();
    });
}

void ClickRewardPanel::Update() {
    if (ClickValue > 0.0f)
        clickValue(ClickValue - engine::Time::deltaTime() * kStep);
}

void ClickRewardPanel::clickValue(float value) {
    ClickValue = std::max(value, 0.0f);
    sliderValue->SetFillAmount(ClickValue);
    // Ignoring the drain, six taps give 0.48 and the seventh 0.56, which passes.
    if (ClickValue > kThreshold) {
        ClosePanel();
        // The prompt's reward is the reward button's: an extra pick of items, now or in the
        // player's next turn.
        Constant::instance->openVideo([] { ExtraItemOffer::Grant(); });
    }
}

void ClickRewardPanel::OpenPanel() {
    // Closing leaves the winning value in place; unless zeroed here, the next drain could still
    // exceed the threshold and request another video.
    clickValue(0.0f);
    gameObject().SetActive(true);
}

void ClickRewardPanel::ClosePanel() {
    playAnim->Stop();
    gameObject().SetActive(false);
}

void ClickRewardPanel::Init() {
    clickValue(0.0f);
}
