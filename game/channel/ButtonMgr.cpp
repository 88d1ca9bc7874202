/*
 * Drives one menu button whose role is picked by its authored name value. Awake finds the button,
 * then Start attaches the click handler and decides visibility from the settings held by Constant.
 * Clicks for some roles are dispatched in OnClick, while others arrive through the named hooks.
 * Constant::instance must be set before Start runs, as it is used without a check.
 */
#include "game/channel/ButtonMgr.h"

#include <string>

#include "engine/ui/Image.h"
#include "game/channel/Constant.h"
#include "game/channel/LanguageToggle.h"

void ButtonMgr::Read(engine::Fields& fields) {
    fields.Get("name", name);
}

void ButtonMgr::Awake() {
    btn = GetComponent<engine::Button>();
}

void ButtonMgr::Start() {
    if (btn) {
        const engine::Ref<ButtonMgr> self(this);
        // The listener captures a Ref to this component instead of a bare pointer. It is added
        // before the object is hidden, so visibility does not affect it.
        btn->onClick.AddListener([self] { self->OnClick(); });
    }
    // Hidden by default; only a role that passes IsShown is switched back on.
    gameObject().SetActive(false);
    if (!IsShown())
        return;
    gameObject().SetActive(true);
    if (name == BTN::AGE)
        ShowAgePicture();
}

// Decides by role from the channel string or a flag. On channel "none" the YINSI button is hidden
// but AGE is shown; on "overseas" both are hidden, while EXIT shows on every channel.
bool ButtonMgr::IsShown() {
    Constant& bridge = *Constant::instance;
    switch (name) {
        case BTN::REWARD:
            return bridge.getReward();
        case BTN::ORDER:
            return bridge.getOrder();
        case BTN::MOREGAME:
            return bridge.getChannel() == "oppo";
        case BTN::YINSI: {
            const std::string ch = bridge.getChannel();
            return ch != "none" && ch != "overseas";
        }
        case BTN::KEFU: {
            const std::string ch = bridge.getChannel();
            return ch == "oppo" || ch == "vivo" || ch == "hwedu";
        }
        case BTN::EXIT:
            return true;
        case BTN::AGE:
            return bridge.getChannel() != "overseas";
        case BTN::LANG:
            return bridge.getChannel() == "hw";
        case BTN::INSTALL:
        case BTN::NATIVEICON:
            return false;
    }
    // Reached only when the authored value matches no listed role; such a button stays hidden.
    return false;
}

// A picture that is missing clears the override.
void ButtonMgr::ShowAgePicture() {
    // The age is the file name, so an age of 12 loads "My/Textrues/12". The object must carry an
    // Image.
    GetComponent<engine::Image>()->overrideSprite = engine::Resources::LoadPicture(
        "My/Textrues/" + std::to_string(Constant::instance->getAge()));
}

// The reward, order and language controls act through their authored bindings instead.
void ButtonMgr::OnClick() {
    switch (name) {
        case BTN::MOREGAME:
            Constant::instance->moreGame();
            break;
        case BTN::YINSI:
            Constant::instance->clickYS();
            break;
        case BTN::KEFU:
            Constant::instance->clickKF();
            break;
        case BTN::EXIT:
            Constant::instance->exit();
            break;
        default:
            break;
    }
}

void ButtonMgr::changeLang() {
    LanguageToggle::changeLang();
}

void ButtonMgr::clickReward() {
    Constant::instance->openVideo([] { engine::Log::Info("激励回调成功"); });
}

void ButtonMgr::clickBuy() {
    Constant::instance->pay(0, [] { engine::Log::Info("计费回调成功"); });
}

void ButtonMgr::RegisterHooks(engine::HookTable& hooks) {
    // These strings are the names the hooks are looked up by, so renaming one breaks whatever is
    // bound to it.
    hooks.Add("changeLang", std::function<void()>([this] { changeLang(); }));
    hooks.Add("clickReward", std::function<void()>([this] { clickReward(); }));
    hooks.Add("clickBuy", std::function<void()>([this] { clickBuy(); }));
}
