#pragma once
// Reading UTF-8 text one character at a time, for whatever counts, wraps or draws letters.
// Only well-formed characters are decoded: no overlong forms, no surrogates, nothing above
// U+10FFFF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

// One character: its code point and how many bytes it takes. A byte that does not begin a
// whole, well-formed character is read alone, marked invalid, with U+FFFD as its point.
struct Utf8Char {
    std::uint32_t point = kReplacementCharacter;
    std::size_t length = 1;
    bool valid = false;
};

Utf8Char ReadUtf8Char(std::string_view text, std::size_t at);

// The code points of a UTF-8 text; each malformed byte reads as U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

bool IsWellFormedUtf8(std::string_view text);
// The text with each malformed byte replaced by U+FFFD, for code that decodes on its own.
std::string WellFormedUtf8(std::string_view text);

// Appends one code point, encoded; the caller gives a character (no surrogate, at most U+10FFFF).
void AppendUtf8(std::string& out, std::uint32_t point);

}  // namespace engine
