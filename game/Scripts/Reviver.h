/*
 * Drives the device's animator through a pair of calls; Unit's health-loss routine activates it
 * and deactivates it 4.25 seconds later.
 */
#pragma once
// The reviving device beside the enemy.
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "game/Framework/SingletonBehaviour.h"

class Reviver : public Framework::SingletonBehaviour<Reviver> {
  public:
    void Start() override;
    void Activate();
    void DeActivate();

  private:
    engine::Ref<engine::Animator> _reviverAnim;
};
