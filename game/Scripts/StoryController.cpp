#include "game/Scripts/StoryController.h"
