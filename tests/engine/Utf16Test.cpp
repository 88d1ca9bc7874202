// The game's UTF-8 texts to and from a Java runtime's UTF-16 strings, the malformed included.
#include <gtest/gtest.h>

#include <string>

#include "engine/Utf16.h"

namespace {

// Each row is checked in both directions, so a loss one way cannot hide behind the other. The zero
// row passes an explicit length of 3, since a string built from the bare literal would stop at the
// zero.
TEST(Utf16, WellFormedTextsGoBothWaysUnchanged) {
    const struct {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"empty", "", u""},
        {"ASCII", "RewardSuccess", u"RewardSuccess"},
        {"Chinese", "甜腻值已满", u"甜腻值已满"},
        {"full-width colon", "getAge：", u"getAge："},
        {"past U+FFFF", "糖🍬", u"糖🍬"},
        {"a zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::Utf16FromUtf8(c.utf8), c.utf16);
        EXPECT_EQ(engine::Utf8FromUtf16(c.utf16), c.utf8);
    }
}

// Each direction has its own table, because U+FFFD does not lead back to the units it replaced.
TEST(Utf16, MalformedTextsBecomeReplacementCharacters) {
    const std::u16string fffd = u"\uFFFD";
    // The stray-byte literal is split before the b because a hex escape takes in all hex digits
    // that follow it.
    const struct {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    } fromUtf8[] = {
        {"a stray continuation byte",
         "a\x80"
         "b",
         u"a" + fffd + u"b"},
        {"a cut sequence", "a\xE7\x94", u"a" + fffd + fffd},
        // The engine's reader replaces each byte of a malformed sequence.
        {"an overlong slash", "\xC0\xAF", fffd + fffd},
        {"an encoded surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
    };
    for (const auto& c : fromUtf8) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::Utf16FromUtf8(c.utf8), c.utf16);
    }
    // An unpaired surrogate becomes one U+FFFD. In D83C D83C DF6C the first unit has no low
    // surrogate after it and is replaced, while the second pairs with DF6C to give U+1F36C.
    const struct {
        const char* name;
        std::u16string utf16;
        std::string utf8;
    } fromUtf16[] = {
        {"a lone high surrogate",
         {u'7', char16_t{0xD800}, u'8'},
         "7\uFFFD"
         "8"},
        {"a lone low surrogate", {char16_t{0xDC00}}, "\uFFFD"},
        {"a high surrogate at the end", {u'x', char16_t{0xDBFF}}, "x\uFFFD"},
        {"two high surrogates", {char16_t{0xD83C}, char16_t{0xD83C}, char16_t{0xDF6C}}, "\uFFFD🍬"},
    };
    for (const auto& c : fromUtf16) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::Utf8FromUtf16(c.utf16), c.utf8);
    }
}

}  // namespace
