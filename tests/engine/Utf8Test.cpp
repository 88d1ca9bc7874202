/*
 * Checks how UTF-8 bytes are decoded, judged, repaired and read one character at a time. One table
 * of byte strings and expected code points drives whole-string decoding, the well-formedness check
 * and the repair, so the three must agree on every row. A second test reads single characters at
 * byte offsets, including a malformed one.
 */
#include "engine/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Points = std::vector<std::uint32_t>;
constexpr std::uint32_t kBad = engine::kReplacementCharacter;

// Each malformed byte reads as U+FFFD and is never decoded into a character.
TEST(Utf8, DecodesOnlyWellFormedCharacters) {
    // Rows sit on both sides of the limits: ED 9F BF is U+D7FF and decodes, while ED A0 80 would
    // be the surrogate U+D800 and gives three replacements.
    struct Case {
        const char* name;
        std::string bytes;
        Points points;
    };
    const Case cases[] = {
        {"ascii", "a/", {'a', '/'}},
        {"nul", std::string("\0", 1), {0}},
        {"two bytes, lowest", "\xC2\x80", {0x80}},
        {"two bytes, highest", "\xDF\xBF", {0x7FF}},
        {"three bytes, lowest", "\xE0\xA0\x80", {0x800}},
        {"below the surrogates", "\xED\x9F\xBF", {0xD7FF}},
        {"above the surrogates", "\xEE\x80\x80", {0xE000}},
        {"a Chinese character", "糖", {0x7CD6}},
        {"three bytes, highest", "\xEF\xBF\xBF", {0xFFFF}},
        {"four bytes, lowest", "\xF0\x90\x80\x80", {0x10000}},
        {"the last code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"overlong slash", "\xC0\xAF", {kBad, kBad}},
        {"overlong nul", "\xC0\x80", {kBad, kBad}},
        {"overlong in three bytes", "\xE0\x80\xAF", {kBad, kBad, kBad}},
        {"overlong in four bytes", "\xF0\x80\x80\xAF", {kBad, kBad, kBad, kBad}},
        {"a surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}},
        {"the last surrogate", "\xED\xBF\xBF", {kBad, kBad, kBad}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
        {"a five-byte lead", "\xF8\x88\x80\x80\x80", {kBad, kBad, kBad, kBad, kBad}},
        {"a lone continuation", "\x80z", {kBad, 'z'}},
        {"cut short", "a\xE7\xB3", {'a', kBad, kBad}},
        {"interrupted", "\xE7z\xB3", {kBad, 'z', kBad}},
        {"never a lead", "\xFE\xFF", {kBad, kBad}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::DecodeUtf8(c.bytes), c.points);
        // The expected verdict comes from the points, so a row must not hold a genuine U+FFFD: its
        // bytes are well formed, yet this would expect a refusal.
        const bool wellFormed = std::find(c.points.begin(), c.points.end(), kBad) == c.points.end();
        EXPECT_EQ(engine::IsWellFormedUtf8(c.bytes), wellFormed);
        // Repair must keep the count of replacements: C0 AF has to come back as two U+FFFD
        // characters, not one.
        const std::string cleaned = engine::WellFormedUtf8(c.bytes);
        EXPECT_TRUE(engine::IsWellFormedUtf8(cleaned));
        EXPECT_EQ(engine::DecodeUtf8(cleaned), c.points);
    }
}

TEST(Utf8, ReadsOneCharacterWithItsLength) {
    // Byte offsets: a is at 0, the Chinese character fills 1 to 3, and the malformed C0 AF starts
    // at 4.
    const std::string text = "a糖\xC0\xAF";
    const engine::Utf8Char a = engine::ReadUtf8Char(text, 0);
    EXPECT_TRUE(a.valid);
    EXPECT_EQ(a.length, 1u);
    const engine::Utf8Char sugar = engine::ReadUtf8Char(text, 1);
    EXPECT_TRUE(sugar.valid);
    EXPECT_EQ(sugar.point, 0x7CD6u);
    EXPECT_EQ(sugar.length, 3u);
    const engine::Utf8Char overlong = engine::ReadUtf8Char(text, 4);
    EXPECT_FALSE(overlong.valid);
    EXPECT_EQ(overlong.point, kBad);
    // A length of 1 on failure lets a caller step on to the next byte, here AF at offset 5.
    EXPECT_EQ(overlong.length, 1u);
}

}  // namespace
