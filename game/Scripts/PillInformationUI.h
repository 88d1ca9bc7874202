#pragma once
// Kept for the authored scenes; it has no part in the behaviour.
#include "engine/Engine.h"

class PillInformationUI : public engine::Component {};
