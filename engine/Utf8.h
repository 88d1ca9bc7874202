#pragma once
// Reading UTF-8 text one character at a time, for whatever counts, wraps or draws letters.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// One character: its code point and how many bytes it takes. A byte that does not begin a
// whole, well-formed character is read alone and marked invalid.
struct Utf8Char {
    std::uint32_t point = 0;
    std::size_t length = 1;
    bool valid = false;
};

Utf8Char ReadUtf8Char(std::string_view text, std::size_t at);

// The code points of a UTF-8 text; malformed bytes are skipped.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
