#pragma once
// The size of the screen the game draws to, in pixels. Headless runs keep the default.
namespace engine {

struct ScreenState {
    int width = 1280;
    int height = 720;
    float aspect() const {
        return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    }
};

}  // namespace engine
