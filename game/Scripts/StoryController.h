#pragma once
// Placed in the scenes by authoring; it has no behaviour.
#include "engine/Engine.h"

class StoryController : public engine::Component {};
