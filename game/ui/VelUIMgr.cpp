#include "game/ui/VelUIMgr.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "game/Feedback/MatchPace.h"
#include "game/Scripts/ExtraItemOffer.h"
#include "game/Scripts/RoundManager.h"
#include "game/channel/Constant.h"
#include "game/channel/LocalizationText.h"

namespace {

// The button on the panel's child of that name, or none when the child is missing.
engine::Ref<engine::Button> ChildButton(const engine::GameObject& panel,
                                        std::string_view childName) {
    engine::Transform* child = panel.transform().Find(childName);
    return child ? child->gameObject().GetComponent<engine::Button>()
                 : engine::Ref<engine::Button>();
}

}  // namespace

void VelUIMgr::Read(engine::Fields& fields) {
    fields.Get("roundTipText", roundTipText);
    fields.Get("settingbtn", settingbtn);
    fields.Get("settingPanel", settingPanel);
    fields.Get("rewardBtn", rewardBtn);
}

void VelUIMgr::Start() {
    backGameBtn = ChildButton(*settingPanel, "BackGameBtn");
    backMainbtn = ChildButton(*settingPanel, "BackMainBtn");

    // The buttons may outlive this component by a frame, so they reach it through a checked ref.
    const engine::Ref<VelUIMgr> self(this);
    settingbtn->onClick.AddListener([self] {
        Constant::instance->changeState(5);
        self->SettingPanelE(true);
    });
    backGameBtn->onClick.AddListener([self] { self->SettingPanelE(false); });
    backMainbtn->onClick.AddListener([self] {
        // The load happens at the end of the frame, after the time scale is back to 1.
        engine::SceneManager::LoadScene("TitleScene");
        self->SettingPanelE(false);
        engine::Time::SetTimeScale(1.0f);  // whatever the opponent's pace
    });
    rewardBtn->onClick.AddListener([] { ExtraItemOffer::Request(); });
    // Shown only where the host offers rewarded videos, as the title's reward control is.
    Constant* bridge = Constant::instance.TryGet();
    _rewardsOffered = bridge && bridge->getReward();
    rewardBtn->gameObject().SetActive(_rewardsOffered);
    if (const auto image = rewardBtn->GetComponent<engine::Image>())
        _rewardColor = image->color;

    SettingPanelE(false);
}

void VelUIMgr::Update() {
    if (!_rewardsOffered)
        return;
    const engine::Ref<RoundManager> rounds = RoundManager::Existing();
    const bool spent = rounds && rounds->ExtraOfferSpent();
    if (spent == _rewardShownSpent)
        return;
    _rewardShownSpent = spent;
    // Taken for this round: greyed, saying so, until the next round's set-up.
    rewardBtn->interactable = !spent;
    if (const auto image = rewardBtn->GetComponent<engine::Image>())
        image->color = spent ? glm::vec4(0.45f, 0.45f, 0.45f, _rewardColor.a) : _rewardColor;
    if (const auto label = rewardBtn->GetComponentInChildren<LocalizationText>())
        label->key = spent ? "hud_reward_used" : "hud_reward_btn";
}

void VelUIMgr::SetRoundTipText(bool isPlay) {
    roundTipText->text = isPlay ? "玩家回合，请选择..." : "敌人回合，请等待...";
}

void VelUIMgr::SetRoundTipText(const std::string& text) {
    roundTipText->text = text;
}

void VelUIMgr::SettingPanelE(bool isO) {
    engine::Time::SetTimeScale(isO ? 0.0f : MatchPace::TimeScaleNow());
    PauseSounds(isO);
    settingPanel->SetActive(isO);
}

void VelUIMgr::GamePause(bool isPaused) {
    engine::Time::SetTimeScale(isPaused ? 0.0f : MatchPace::TimeScaleNow());
    PauseSounds(isPaused);
}

void VelUIMgr::PauseSounds(bool paused) {
    if (!paused) {
        for (const auto& source : _pausedSounds) {
            if (source && source->isPaused())
                source->UnPause();
        }
        _pausedSounds.clear();
        return;
    }
    for (const auto& source : engine::Audio::PlayingSources()) {
        source->Pause();
        _pausedSounds.push_back(source);
    }
}
