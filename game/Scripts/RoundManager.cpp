#include "game/Scripts/RoundManager.h"

#include <string>

#include "engine/Content.h"
#include "engine/input/Input.h"
#include "game/Scripts/CameraManager.h"
#include "game/Scripts/EnemyAI.h"
#include "game/Scripts/ExtraItemOffer.h"
#include "game/Scripts/MatchEvents.h"
#include "game/Scripts/PillManager.h"
#include "game/Scripts/Unit.h"
#include "game/Scripts/UnitManager.h"
#include "game/channel/Constant.h"
#include "game/ui/VelUIMgr.h"

namespace {

void FreePointer() {
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetVisible(true);
}

void CapturePointer() {
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    engine::Cursor::SetVisible(false);
}

}  // namespace

void RoundManager::Read(engine::Fields& fields) {
    fields.Get("Reward1", Reward1);
    fields.Get("Reward2", Reward2);
}

void RoundManager::Start() {
    SetUpState();
}

void RoundManager::OnDestroy() {
    MatchEvents::Announce(MatchClosed{});
}

void RoundManager::EnterState(RoundStates state) {
    _currentState = state;
    MatchEvents::Announce(RoundStateChanged{state, _currentRound});
}

void RoundManager::SetUpState() {
    // The counter only ever grows; past the last authored round the registry lays out its
    // last round again.
    ++_currentRound;
    _extraOffersThisRound = 0;
    EnterState(RoundStates::SetUp);
    PillManager::Instance()->SpawnPills(_currentRound);
    CameraManager::Instance()->ChangeCameraType(CameraType::EnemyView);
    FreePointer();
    VelUIMgr::Instance()->SetRoundTipText("选择糖盒...");
}

engine::Routine RoundManager::SetUpStateRoutine() {
    co_await engine::Wait(1.5f);
    SetUpState();
}

void RoundManager::PlayersTurn() {
    EnterState(RoundStates::PlayersTurn);
    CameraManager::Instance()->ChangeCameraType(CameraType::TableView);
    FreePointer();
    engine::Log::Info("玩家回合");
    VelUIMgr::Instance()->SetRoundTipText(true);
    // The reward's badge and line show only where the button offers a video that gives one.
    const bool rewardShown = VelUIMgr::Instance()->RewardsOffered() && !ExtraOfferSpent();
    Reward1->SetActive(rewardShown);
    Reward2->SetActive(rewardShown);
    ExtraItemOffer::GiveKept();
}

void RoundManager::EnemysTurn() {
    EnterState(RoundStates::EnemysTurn);
    CameraManager::Instance()->ChangeCameraType(CameraType::EnemyView);
    const engine::Ref<EnemyAI> enemy = EnemyAI::Instance();
    enemy->StartRoutine(enemy->EnemyDecisionsRoutine());
    CapturePointer();
    engine::Log::Info("敌人回合");
    VelUIMgr::Instance()->SetRoundTipText(false);
}

void RoundManager::OfferItemState() {
    Reward1->SetActive(false);
    Reward2->SetActive(false);
    EnterState(RoundStates::OfferItems);
    const auto& units = UnitManager::Instance()->AllUnits();
    engine::Log::Info(std::to_string(units.size()));
    for (const auto& unit : units)
        unit->SpawnItemChoices();
    const engine::Ref<EnemyAI> enemy = EnemyAI::Instance();
    enemy->StartRoutine(enemy->EnemyChooseItemRoutine());
    CameraManager::Instance()->ChangeCameraType(CameraType::ItemView);
    FreePointer();
    VelUIMgr::Instance()->SetRoundTipText("发放道具中...");
}

bool RoundManager::ExtraOfferSpent() const {
    const Constant* bridge = Constant::instance.TryGet();
    const bool simulated = !bridge || bridge->VideosSimulated();
    return simulated && _extraOffersThisRound >= 1;
}

bool RoundManager::ExtraOfferAvailable() const {
    // Not while a pill or an item is under way, whose end would hand the turn on from under
    // the offer.
    return _currentState == RoundStates::PlayersTurn && !_animationPlaying && !ExtraOfferSpent();
}

void RoundManager::RewardTimeTurn() {
    if (!ExtraOfferAvailable())
        return;
    ++_extraOffersThisRound;
    // The badge promised this offer; the turn it comes back to shows it again if one is left.
    Reward1->SetActive(false);
    Reward2->SetActive(false);
    EnterState(RoundStates::rewardTime);
    CameraManager::Instance()->ChangeCameraType(CameraType::ItemView);
    UnitManager::Instance()->PlayerUnit()->SpawnItemChoices();
}

void RoundManager::offerItem_Player() {
    EnterState(RoundStates::OfferItems);
    UnitManager::Instance()->PlayerUnit()->SpawnItemChoices();
    CameraManager::Instance()->ChangeCameraType(CameraType::ItemView);
    FreePointer();
}

void RoundManager::WinLoseState() {
    EnterState(RoundStates::WinLose);
    FreePointer();
}

bool RoundManager::CanSwitchToSetUpState() {
    bool allChosen = true;
    for (const auto& unit : UnitManager::Instance()->AllUnits()) {
        // Every unit is asked, even once the answer is known.
        const bool chosen = unit->HasChosenItemOption();
        allChosen = allChosen && chosen;
    }
    if (allChosen)
        StartRoutine(SetUpStateRoutine());
    return allChosen;
}

AnimationHold RoundManager::SetAnimationPlaying(bool isAnimationPlaying, AnimationHold hold) {
    if (isAnimationPlaying) {
        _animationPlaying = true;
        _animationHold = AnimationHold{_animationHold.id + 1};
        return _animationHold;
    }
    if (hold && hold == _animationHold)
        _animationPlaying = false;
    return {};
}

void RoundManager::RegisterHooks(engine::HookTable& hooks) {
    // Nothing in the match calls these two; authored controls and animation events may.
    hooks.Add("offerItem_Player", [this] { offerItem_Player(); });
    hooks.Add("WinLoseState", [this] { WinLoseState(); });
}
