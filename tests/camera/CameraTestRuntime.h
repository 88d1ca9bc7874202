#pragma once
// A quiet, seeded runtime over the camera fixtures, with cameras installed, and objects made in
// code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/camera/CameraService.h"
#include "engine/camera/InstallCameras.h"
#include "tests/QuietRuntimeOptions.h"

namespace cameratest {

inline engine::RuntimeOptions Options() {
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/camera/content", 1);
}

class CameraTest : public ::testing::Test {
  protected:
    CameraTest() { engine::InstallCameras(runtime); }

    void BootEmpty() { ASSERT_TRUE(runtime.Boot("Empty")); }

    // An object in the active scene at a pose, awake at once.
    engine::GameObject& Spawn(std::string name, glm::vec3 position = glm::vec3(0.0f),
                              glm::vec3 eulerDegrees = glm::vec3(0.0f)) {
        auto owned = std::make_unique<engine::GameObject>(std::move(name));
        engine::GameObject& object = *owned;
        object.transform().SetLocalPosition(position);
        object.transform().SetLocalEulerAngles(eulerDegrees);
        std::vector<std::unique_ptr<engine::GameObject>> batch;
        batch.push_back(std::move(owned));
        runtime.world().Commit(std::move(batch), runtime.world().activeSceneHandle());
        return object;
    }

    engine::CameraService& service() { return *runtime.FindService<engine::CameraService>(); }
    bool ErrorContains(std::string_view fragment) {
        return runtime.log().CountContaining(engine::LogLevel::Error, fragment) > 0;
    }

    engine::Runtime runtime{Options()};
};

}  // namespace cameratest
