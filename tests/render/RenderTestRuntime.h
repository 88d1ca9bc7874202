/*
 * Gives each rendering test a runtime of its own, ready for Boot: the member is built from Options
 * first, then the fixture's constructor installs rendering into it, and the helpers read from it.
 */
#pragma once
// A quiet, seeded runtime over the rendering fixtures, with rendering installed.
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/render/InstallRendering.h"
#include "engine/render/RenderService.h"
#include "tests/QuietRuntimeOptions.h"

namespace rendertest {

inline engine::RuntimeOptions Options() {
    // The macro must be a string literal, since it is joined to the path by literal concatenation.
    return testsupport::QuietOptions(SUGARDUEL_TEST_FIXTURES "/render/content", 1);
}

class RenderingTest : public ::testing::Test {
  protected:
    RenderingTest() { engine::InstallRendering(runtime); }

    engine::RenderService& service() { return *runtime.FindService<engine::RenderService>(); }
    std::shared_ptr<engine::Material> LoadMaterial(std::string_view path) {
        return runtime.resources().Load<engine::Material>(path);
    }
    bool ErrorContains(std::string_view fragment) {
        return runtime.log().CountContaining(engine::LogLevel::Error, fragment) > 0;
    }

    engine::Runtime runtime{Options()};
};

}  // namespace rendertest
