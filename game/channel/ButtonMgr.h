#pragma once
// One control of the channel menu. Each channel shows its own selection: a control decides
// once, when it starts, whether it shows, asking the host anew.
#include "engine/Engine.h"
#include "engine/ui/Button.h"

// The channel controls (authored by value).
enum class BTN {
    REWARD = 0,
    ORDER = 1,
    MOREGAME = 2,
    YINSI = 3,
    KEFU = 4,
    EXIT = 5,
    AGE = 6,
    LANG = 7,
    INSTALL = 8,
    NATIVEICON = 9,
};

class ButtonMgr : public engine::Component {
  public:
    BTN name = BTN::REWARD;
    engine::Ref<engine::Button> btn;

    void Read(engine::Fields& fields) override;
    void Awake() override;
    void Start() override;
    // changeLang, clickReward and clickBuy by name, for the controls' authored bindings.
    void RegisterHooks(engine::HookTable& hooks) override;

    // The language toggle: "zh" becomes "en", anything else "zh".
    void changeLang();
    void clickReward();
    void clickBuy();

  private:
    bool IsShown();
    void ShowAgePicture();
    void OnClick();
};
