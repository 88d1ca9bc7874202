/*
 * Converts whole strings between UTF-8 and UTF-16 in one pass each way, leaving the byte work to
 * ReadUtf8Char and AppendUtf8 and handling surrogate pairs here. Malformed input is replaced and
 * stepped over, so neither direction reports an error.
 */
#include "engine/Utf16.h"

#include <cstdint>

#include "engine/Utf8.h"

namespace engine {

namespace {

bool IsSurrogate(std::uint32_t point) {
    return point >= 0xD800 && point <= 0xDFFF;
}

// The reader takes any well-shaped sequence; overlong forms, surrogates and points past
// U+10FFFF are not characters.
bool IsCharacter(const Utf8Char& c) {
    // Indexed by byte length, 1 to 4: the smallest point that needs that many bytes.
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    return c.valid && c.point >= kLeast[c.length] && c.point <= 0x10FFFF && !IsSurrogate(c.point);
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = ReadUtf8Char(text, i);
        const std::uint32_t point = IsCharacter(c) ? c.point : kReplacementCharacter;
        if (point < 0x10000) {
            out += static_cast<char16_t>(point);
        } else {
            // U+1F600 less 0x10000 is 0xF600: the top ten bits, 0x3D, give D83D and the low ten,
            // 0x200, give DE00.
            out += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
        i += c.length;
    }
    return out;
}

std::string Utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint32_t unit = text[i];
        // The bound is tested before text[i + 1] is read, so a high surrogate at the end of the
        // text counts as unpaired.
        const bool pairs = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() &&
                           text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (pairs) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, IsSurrogate(unit) ? kReplacementCharacter : unit);
        }
    }
    return out;
}

}  // namespace engine
