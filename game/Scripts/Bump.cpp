#include "game/Scripts/Bump.h"

#include "game/Scripts/Unit.h"

void Bump::Start() {
    transform().SetLocalScale(glm::vec3(_currentScale));
    GetComponentInParent<Unit>()->AssignBump(engine::Ref<Bump>(this));
}

void Bump::Update() {
    // The last frame may carry the scale a little past the target, where it stays.
    if (_targetScale > _currentScale) {
        _currentScale += 0.2f * engine::Time::deltaTime();
        transform().SetLocalScale(glm::vec3(_currentScale));
    }
}
