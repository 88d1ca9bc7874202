#pragma once
// Chooses the view by setting priorities: 1 on the chosen virtual camera, 0 on the others.
#include <cstdint>

#include "engine/Engine.h"
#include "game/Framework/SingletonBehaviour.h"

class VirtualCamera;

enum class CameraType : std::int32_t {
    TableView = 0,
    EnemyView = 1,
    ItemView = 2,
    EnemyHealthView = 3,
    PlayerHealthView = 4,
    EnemyCloseUpView = 5,
};

class CameraManager : public Framework::SingletonBehaviour<CameraManager> {
  public:
    void Read(engine::Fields& fields) override;
    void Start() override;

    void ChangeCameraType(CameraType cameraType);
    void SetUseItemCameraTarget(const engine::Ref<engine::Transform>& target, float cameraDistance);
    engine::Routine _enumerator(float timer, CameraType cameraType);
    // A health view's sequence has ended. A health loss started outside the round flow has
    // nothing to move the view on, so once no round sequence runs, the view of the round's
    // state returns if that health view still shows.
    void EndHealthView(CameraType healthView);

    CameraType CurrentCameraType() const { return _currentCameraType; }

  private:
    engine::Routine ReturnFromHealthViewRoutine(CameraType healthView);

    engine::Ref<VirtualCamera> _tableView;
    engine::Ref<VirtualCamera> _enemyView;
    engine::Ref<VirtualCamera> _itemView;
    engine::Ref<VirtualCamera> _enemyHealthView;
    engine::Ref<VirtualCamera> _playerHealthView;
    engine::Ref<VirtualCamera> _enemyCloseUpView;
    CameraType _currentCameraType = CameraType::TableView;
    engine::Ref<VirtualCamera> _useItemCamera;
};
