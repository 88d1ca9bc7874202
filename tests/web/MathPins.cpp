// The maths pins (tests/engine/MathPins.h) in the browser build, run under Node by
// scripts/web-test: prints each pin that does not hold and fails if any.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // sincosf
#endif
#include <cstdio>

#include "tests/engine/MathPins.h"

int main() {
    const std::vector<std::string> mismatches = mathpins::Mismatches();
    for (const std::string& mismatch : mismatches)
        std::printf("%s\n", mismatch.c_str());
    std::printf("maths pins: %s\n", mismatches.empty() ? "all hold" : "some do not hold");
    return mismatches.empty() ? 0 : 1;
}
