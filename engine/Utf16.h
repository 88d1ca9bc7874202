#pragma once
// Between the game's UTF-8 texts and UTF-16 ones (a Java runtime's strings). Whatever is not
// well formed on the way in (a stray byte, an unpaired surrogate) becomes U+FFFD.
#include <string>
#include <string_view>

namespace engine {

std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

}  // namespace engine
