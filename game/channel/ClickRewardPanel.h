#pragma once
// A reward prompt panel: each tap on its button fills the bar by 0.08, the bar drains by 0.08
// a second, and once it passes 0.5 the panel closes and asks for a rewarded video.
#include "engine/Engine.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class ClickRewardPanel : public engine::Component {
  public:
    engine::Ref<engine::ClipPlayer> playAnim;
    engine::Ref<engine::Image> sliderValue;
    engine::Ref<engine::Button> clickBtn;
    float ClickValue = 0.0f;

    void Read(engine::Fields& fields) override;
    void Start() override;
    void Update() override;

    // The property clickValue: read, and write (which moves the bar and may close the panel).
    float clickValue() const { return ClickValue; }
    void clickValue(float value);

    void OpenPanel();
    void ClosePanel();
    void Init();

  private:
    static constexpr float kStep = 0.08f;      // per tap, and per second of draining
    static constexpr float kThreshold = 0.5f;  // passed strictly, it closes the panel
};
