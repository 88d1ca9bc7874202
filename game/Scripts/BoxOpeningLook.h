#pragma once
// What the player sees of a candy box that opens: the box itself goes the moment it is pressed
// (the candies spill at once), so a look-alike without collider is left in its place, plays
// its lid opening and is gone after a moment. Presentation only; the box's rules are
// PillContainer's.
//   {"class": "BoxOpeningLook", "_openedLook": "BoxOpen_Mint", "_lookSeconds": 1.0}
#include "engine/Engine.h"
#include "engine/input/PointerHandlers.h"

class BoxOpeningLook : public engine::Component, public engine::PointerDownHandler {
  public:
    void Read(engine::Fields& fields) override;
    void OnPointerDown() override;

  private:
    engine::TemplateRef<engine::GameObject> _openedLook;
    float _lookSeconds = 1.0f;
};
