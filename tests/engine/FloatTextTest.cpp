#include "engine/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The shortest digits that read back, in the shorter of fixed and exponent form.
TEST(FloatText, WritesTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},  // 0.100000001490116 as a float, but "0.1" reads back as it
        {0.3f, "0.3"},
        {1.0f / 3.0f, "0.33333334"},
        {0.25f, "0.25"},
        {1.8f, "1.8"},
        {0.001f, "0.001"},   // a tie: fixed
        {0.0001f, "1e-04"},  // exponent: shorter than 0.0001
        {0.00012f, "0.00012"},
        {1000.0f, "1000"},        // fixed: shorter than 1e+03
        {100000.0f, "1e+05"},     // exponent: shorter than 100000
        {1200000.0f, "1200000"},  // a tie: fixed
        {12000000.0f, "1.2e+07"},
        {123456.0f, "123456"},
        {123456789.0f, "123456792"},  // a whole number in fixed form is written exactly
        {16777217.0f, "16777216"},
        {3.4028235e38f, "3.4028235e+38"},
        {1.17549435e-38f, "1.1754944e-38"},
        {1e-45f, "1e-45"},  // the smallest denormal
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::ShortestFloatText(c.value), c.text) << "for " << c.text;
    EXPECT_EQ(engine::ShortestFloatText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

// Every text reads back as the float it was written from and, where the standard library
// has std::to_chars for floats, is the very text it writes.
TEST(FloatText, ReadsBackAndMatchesToChars) {
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            continue;
        const std::string text = engine::ShortestFloatText(value);
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        char expected[64];
        char* end = std::to_chars(expected, expected + sizeof expected, value).ptr;
        ASSERT_EQ(text, std::string(expected, static_cast<std::size_t>(end - expected)));
#endif
    }
}

}  // namespace
