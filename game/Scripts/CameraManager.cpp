#include "game/Scripts/CameraManager.h"

#include "engine/ui/Text.h"
#include "game/Scripts/RoundManager.h"
#include "game/ui/VelUIMgr.h"
#include "game/ui/VirtualCamera.h"

void CameraManager::Read(engine::Fields& fields) {
    fields.Get("_tableView", _tableView);
    fields.Get("_enemyView", _enemyView);
    fields.Get("_itemView", _itemView);
    fields.Get("_enemyHealthView", _enemyHealthView);
    fields.Get("_playerHealthView", _playerHealthView);
    fields.Get("_enemyCloseUpView", _enemyCloseUpView);
    fields.Get("_currentCameraType", _currentCameraType);
    fields.Get("_useItemCamera", _useItemCamera);
}

// The authored start view gets its priorities.
void CameraManager::Start() {
    ChangeCameraType(_currentCameraType);
}

void CameraManager::ChangeCameraType(CameraType cameraType) {
    _currentCameraType = cameraType;

    // Which of the six views shows; the use-item camera never does after a change of view.
    const engine::Ref<VirtualCamera>* shown = nullptr;
    const char* tipText = nullptr;
    switch (cameraType) {
        case CameraType::TableView:
            shown = &_tableView;
            break;
        case CameraType::EnemyView:
            shown = &_enemyView;
            break;
        case CameraType::ItemView:
            shown = &_itemView;
            break;
        case CameraType::EnemyHealthView:
            engine::Log::Info("看向敌人血量");
            shown = &_enemyHealthView;
            tipText = "对方甜腻值变化！";
            break;
        case CameraType::PlayerHealthView:
            engine::Log::Info("看向玩家血量");
            shown = &_playerHealthView;
            tipText = "玩家甜腻值变化！";
            break;
        case CameraType::EnemyCloseUpView:
            shown = &_enemyCloseUpView;
            break;
        default:
            return;  // an unknown view is only remembered
    }

    for (const engine::Ref<VirtualCamera>* view :
         {&_tableView, &_enemyView, &_itemView, &_enemyHealthView, &_playerHealthView,
          &_enemyCloseUpView}) {
        (*view)->SetPriority(view == shown ? 1 : 0);
    }
    _useItemCamera->SetPriority(0);

    if (tipText != nullptr)
        VelUIMgr::Instance()->roundTipText->text = tipText;
}

void CameraManager::SetUseItemCameraTarget(const engine::Ref<engine::Transform>& target,
                                           float cameraDistance) {
    if (!target || !_useItemCamera) {
        engine::Log::Error("Target 或 _useItemCamera 未设置！");
        return;
    }
    const CameraType returnTo = _currentCameraType;

    _useItemCamera->SetFollow(target);
    _useItemCamera->SetLookAt(target);

    for (const engine::Ref<VirtualCamera>* view :
         {&_tableView, &_enemyView, &_itemView, &_enemyHealthView, &_playerHealthView,
          &_enemyCloseUpView}) {
        (*view)->SetPriority(0);
    }
    _useItemCamera->SetPriority(1);

    // cameraDistance is how long the shot is held, in seconds.
    StartRoutine(_enumerator(cameraDistance, returnTo));
}

engine::Routine CameraManager::_enumerator(float timer, CameraType cameraType) {
    co_await engine::Wait(timer);
    // The item offer asked for during the shot keeps the trays on screen: a player who cannot
    // see their options could never close the offer (the opponent's hammer on the last pill).
    ChangeCameraType(_currentCameraType == CameraType::ItemView ? CameraType::ItemView
                                                                : cameraType);
}

namespace {

CameraType ViewOfRoundState(RoundStates state) {
    switch (state) {
        case RoundStates::SetUp:
        case RoundStates::EnemysTurn:
            return CameraType::EnemyView;
        case RoundStates::OfferItems:
        case RoundStates::rewardTime:
            return CameraType::ItemView;
        case RoundStates::PlayersTurn:
        case RoundStates::WinLose:
        default:
            return CameraType::TableView;
    }
}

}  // namespace

void CameraManager::EndHealthView(CameraType healthView) {
    StartRoutine(ReturnFromHealthViewRoutine(healthView));
}

engine::Routine CameraManager::ReturnFromHealthViewRoutine(CameraType healthView) {
    // Without a round flow (a unit shown on its own) there is no state to return to.
    const engine::Ref<RoundManager> rounds = engine::FindObjectOfType<RoundManager>();
    // A swallowed pill's sequence hands the turn on, and the view with it, as it ends. (A
    // plain loop: GCC 12 destroys a capturing lambda inside co_await twice.)
    while (rounds && rounds->AnimationPlaying())
        co_await engine::NextFrame();
    if (rounds && _currentCameraType == healthView)
        ChangeCameraType(ViewOfRoundState(rounds->CurrentState()));
}
