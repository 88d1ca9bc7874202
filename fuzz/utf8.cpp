// The UTF-8 reader: what it decodes is well-formed and encodes back to the very bytes it was
// read from; everything else reads as U+FFFD.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Utf8.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string Encode(std::uint32_t point) {
    std::string out;
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t points = 0;
    for (std::size_t i = 0; i < text.size(); ++points) {
        const engine::Utf8Char c = engine::ReadUtf8Char(text, i);
        fuzz::Require(c.length >= 1 && i + c.length <= text.size(), "a character is inside");
        if (c.valid) {
            fuzz::Require(c.point <= 0x10FFFF, "no point past U+10FFFF");
            fuzz::Require(c.point < 0xD800 || c.point > 0xDFFF, "no surrogate");
            fuzz::Require(Encode(c.point) == text.substr(i, c.length), "no overlong form");
        } else {
            fuzz::Require(c.length == 1 && c.point == engine::kReplacementCharacter,
                          "a malformed byte reads alone as U+FFFD");
        }
        i += c.length;
    }
    fuzz::Require(engine::DecodeUtf8(text).size() == points, "one point per character");
    const std::string cleaned = engine::WellFormedUtf8(text);
    fuzz::Require(engine::IsWellFormedUtf8(cleaned), "the cleaned text is well-formed");
    fuzz::Require(engine::DecodeUtf8(cleaned) == engine::DecodeUtf8(text),
                  "cleaning keeps what the text reads as");
    fuzz::Require(engine::IsWellFormedUtf8(text) == (cleaned == text), "well-formed text is kept");
    return 0;
}
