/*
 * Converts between Java's UTF-16 strings and UTF-8, one function for each direction, with a
 * std::u16string as the buffer in between.
 */
#include "engine/host/JavaText.h"

#include "engine/Utf16.h"

namespace engine::javahost {

static_assert(sizeof(jchar) == sizeof(char16_t));

std::optional<std::string> ReadJavaString(JNIEnv* env, jstring text, std::size_t maxUnits) {
    const jsize length = env->GetStringLength(text);
    // Checked before the buffer is allocated, so an oversized string costs no copy; exactly
    // maxUnits units still pass.
    if (length < 0 || static_cast<std::size_t>(length) > maxUnits)
        return std::nullopt;
    // The region copy, not GetStringUTFChars: that gives modified UTF-8, wrong past U+FFFF.
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return Utf8FromUtf16(units);
}

jstring MakeJavaString(JNIEnv* env, std::string_view text) {
    const std::u16string units = Utf16FromUtf8(text);
    // The length goes along explicitly, so no terminator is looked for.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

}  // namespace engine::javahost
