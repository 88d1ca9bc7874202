#include "game/channel/RewardNode.h"

#include "engine/input/Input.h"
#include "game/DebugKeys.h"
#include "game/channel/Constant.h"

// Host callbacks must find this object whatever scene shows.
void RewardNode::Start() {
    engine::DontDestroyOnLoad(gameObject());
}

void RewardNode::Update() {
    // Erasing the order records too: a testing aid only.
    if (game::DebugKeysAllowed() && engine::Input::GetKeyDown(engine::Key::Delete))
        engine::Settings().DeleteAll();
}

// A success with no request pending grants nothing: each request is rewarded once.
void RewardNode::RewardSuccess() {
    engine::Log::Info("RewardSuccess");
    if (!Constant::instance->RewardPending()) {
        engine::Log::Warning("RewardSuccess：没有等待发放的视频奖励，已忽略");
        return;
    }
    Constant::instance->rewardEvent->Invoke();
}

void RewardNode::buySuccess() {
    engine::Log::Info("buySuccess");
    if (!Constant::instance->OrderPending()) {
        engine::Log::Warning("buySuccess：没有等待完成的订单，已忽略");
        return;
    }
    Constant::instance->orderEvent->Invoke();
}

void RewardNode::budan(const std::string& orderNumber) {
    engine::Log::Info("budan" + orderNumber);
    // The number is part of the key, so each order has its own flag: "17" stores 1 under
    // "budan17", and a repeat writes the same value again.
    engine::Settings().SetInt("budan" + orderNumber, 1);
}

void RewardNode::RegisterHooks(engine::HookTable& hooks) {
    hooks.Add("RewardSuccess", std::function<void()>([this] { RewardSuccess(); }));
    hooks.Add("buySuccess", std::function<void()>([this] { buySuccess(); }));
    hooks.Add("budan",
              engine::HookTable::Hook([this](const std::string& number) { budan(number); }));
}
