#include "game/channel/DeepLinkMgr.h"

#include "game/channel/ClickRewardPanel.h"

engine::Ref<DeepLinkMgr> DeepLinkMgr::instance;

void rewardPre::Read(engine::Fields& fields) {
    fields.Get("rewardPanel_L", rewardPanel_L);
    fields.Get("rewardPanel_P", rewardPanel_P);
}

void DeepLinkMgr::Read(engine::Fields& fields) {
    fields.Get("timer", timer);
    fields.Get("isEnable", isEnable);
    fields.Get("isLandscape", isLandscape);
    fields.Get("rewardPanels", rewardPanels);
}

// The first scheduler lives on across scene loads; the copy a later load of its scene makes goes.
void DeepLinkMgr::Awake() {
    if (instance && instance.TryGet() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = engine::Ref<DeepLinkMgr>(this);
    engine::DontDestroyOnLoad(gameObject());
}

void DeepLinkMgr::Start() {
    StartRewardRoutine();
}

void DeepLinkMgr::OnDisable() {
    StopRewardRoutine();
}

void DeepLinkMgr::StartRewardRoutine() {
    if (!rewardRoutine.IsRunning())
        rewardRoutine = StartRoutine(RewardLoop());
}

void DeepLinkMgr::StopRewardRoutine() {
    if (rewardRoutine.IsRunning())
        StopRoutine(rewardRoutine);
    rewardRoutine = engine::RoutineHandle();
}

engine::Routine DeepLinkMgr::RewardLoop() {
    for (;;) {
        co_await engine::WaitUntil([this] { return isEnable; });
        co_await engine::Wait(timer);
        engine::Log::Info("开始显示奖励面板");
        if (isEnable) {
            ShowPanel();
            co_await engine::WaitUntil(
                [this] { return !currentPanel || !currentPanel->activeSelf(); });
        }
    }
}

void DeepLinkMgr::ShowPanel() {
    currentPanel = isLandscape ? rewardPanels.rewardPanel_L : rewardPanels.rewardPanel_P;
    if (!currentPanel) {
        engine::Log::Warning("当前方向的奖励面板未赋值");
        return;
    }
    currentPanel->SetActive(true);
    if (const auto panel = currentPanel->GetComponent<ClickRewardPanel>())
        panel->OpenPanel();
    else
        engine::Log::Warning("ClickRewardPanel 脚本未挂在面板");
}
