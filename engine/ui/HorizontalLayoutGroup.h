#pragma once
// Lines up the active children of a UI object from left to right, each keeping its own size,
// with `spacing` between them and `paddingLeft` before the first. Children are placed every
// frame after the late updates, so a row that gains or loses children lays itself out again.
// Authored as {"class": "HorizontalLayoutGroup", "spacing": 8, "paddingLeft": 0}.
#include "engine/Component.h"

namespace engine {

class HorizontalLayoutGroup final : public Component {
  public:
    float spacing = 0.0f;
    float paddingLeft = 0.0f;

    void Read(Fields& fields) override;
    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
    void Arrange();
};

}  // namespace engine
