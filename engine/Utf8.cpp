/*
 * Decodes, checks and encodes UTF-8. LeadOf classifies a first byte, ReadUtf8Char uses that to
 * read one character, and the whole-text functions step through the input by the length it
 * returns. A malformed byte comes back with length 1, so these loops advance on bad input too and
 * resume at the very next byte.
 */
#include "engine/Utf8.h"

namespace engine {

namespace {

// The well-formed sequences by their first byte: how many bytes, and the range the second
// byte must fall in (the rest are 80..BF). The narrowed ranges are what rule out overlong
// forms (E0, F0), surrogates (ED) and points beyond U+10FFFF (F4).
struct LeadByte {
    std::size_t length;
    unsigned char secondLow;
    unsigned char secondHigh;
};

LeadByte LeadOf(unsigned char lead) {
    if (lead < 0x80)
        return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    // ED also falls in this range, so its narrower case has to be tested first.
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};  // continuation bytes, C0, C1 and F5..FF never begin a character
}

}  // namespace

Utf8Char ReadUtf8Char(std::string_view text, std::size_t at) {
    // The caller keeps at below text.size(); it is not checked here.
    const auto lead = static_cast<unsigned char>(text[at]);
    const LeadByte shape = LeadOf(lead);
    // The whole sequence must fit before its later bytes are read. A failure returns the default
    // Utf8Char, one invalid byte, so a text ending in E2 82 yields two replacements.
    if (shape.length == 0 || at + shape.length > text.size())
        return {};
    if (shape.length == 1)
        return {lead, 1, true};
    // The mask drops the length bits of the lead: 0x1F, 0x0F or 0x07 for two, three or four bytes.
    // E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    std::uint32_t point = lead & (0x7F >> shape.length);
    for (std::size_t k = 1; k < shape.length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        const unsigned char low = k == 1 ? shape.secondLow : 0x80;
        const unsigned char high = k == 1 ? shape.secondHigh : 0xBF;
        if (next < low || next > high)
            return {};
        point = (point << 6) | (next & 0x3F);
    }
    return {point, shape.length, true};
}

std::vector<std::uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> points;
    points.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = ReadUtf8Char(text, i);
        points.push_back(c.point);  // U+FFFD for a malformed byte
        i += c.length;
    }
    return points;
}

bool IsWellFormedUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = ReadUtf8Char(text, i);
        if (!c.valid)
            return false;
        i += c.length;
    }
    return true;
}

std::string WellFormedUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = ReadUtf8Char(text, i);
        // A bad byte grows to the three bytes of U+FFFD, so the result can be longer than the
        // input and the reserve.
        out += c.valid ? text.substr(i, c.length) : "\xEF\xBF\xBD";
        i += c.length;
    }
    return out;
}

void AppendUtf8(std::string& out, std::uint32_t point) {
    // The limits run upwards, so the first branch that fits gives the shortest form, the only
    // well-formed one: U+20AC becomes E2 82 AC.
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
}

}  // namespace engine
