#pragma once
// Placed on text widgets by authoring; it has no behaviour.
#include "engine/Component.h"

namespace Framework {

class FrameText : public engine::Component {};

}  // namespace Framework
