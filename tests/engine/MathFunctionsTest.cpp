// The maths functions give the same bits on every build, and they are the ones a shared
// library (Debian's Bullet) calls too.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "tests/engine/MathPins.h"

namespace {

TEST(MathFunctions, GiveThePinnedBitsOnHardInputs) {
    for (const std::string& mismatch : mathpins::Mismatches())
        ADD_FAILURE() << mismatch;
}

TEST(MathFunctions, ASharedLibraryCallsTheSameFunctions) {
    struct Case {
        const char* name;
        void* ours;
    };
    const Case cases[] = {
        {"sinf", reinterpret_cast<void*>(&::sinf)},
        {"cosf", reinterpret_cast<void*>(&::cosf)},
        {"sincosf", reinterpret_cast<void*>(&::sincosf)},
        {"asinf", reinterpret_cast<void*>(&::asinf)},
        {"acosf", reinterpret_cast<void*>(&::acosf)},
        {"atan2f", reinterpret_cast<void*>(&::atan2f)},
        {"powf", reinterpret_cast<void*>(&::powf)},
        {"pow", reinterpret_cast<void*>(static_cast<double (*)(double, double)>(&::pow))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dlsym(RTLD_DEFAULT, c.name), c.ours)
            << c.name << ": a shared library's call would go to the C library's own";
}

}  // namespace
