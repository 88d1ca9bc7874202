// The UTF-8 reader: what it decodes is well-formed and encodes back to the very bytes it was
// read from; everything else reads as U+FFFD.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Utf8.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string Encoded(std::uint32_t point) {
    std::string out;
    engine::AppendUtf8(out, point);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t points = 0;
    // The step only counts characters; i moves by the length read, which the first check keeps at
    // one or more so that the loop ends.
    for (std::size_t i = 0; i < text.size(); ++points) {
        const engine::Utf8Char c = engine::ReadUtf8Char(text, i);
        fuzz::Require(c.length >= 1 && i + c.length <= text.size(), "a character is inside");
        if (c.valid) {
            fuzz::Require(c.point <= 0x10FFFF, "no point past U+10FFFF");
            fuzz::Require(c.point < 0xD800 || c.point > 0xDFFF, "no surrogate");
            // Bytes C0 AF, if taken for U+002F, would encode back as the single byte 2F and fail
            // here.
            fuzz::Require(Encoded(c.point) == text.substr(i, c.length), "no overlong form");
        } else {
            // Reading goes on at the very next byte: E7 41 must give U+FFFD and then the letter A.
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
    // Checked both ways: well-formed text comes back unchanged, and malformed text must differ
    // from its cleaned copy.
    fuzz::Require(engine::IsWellFormedUtf8(text) == (cleaned == text), "well-formed text is kept");
    return 0;
}
