#include "game/Framework/FrameText.h"
