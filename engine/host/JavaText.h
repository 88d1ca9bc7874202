#pragma once
// Java strings to and from the game's UTF-8 texts, bounded: a host can hand back anything.
#include <jni.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::javahost {

// The text of a non-null Java string, or none when it has more than maxUnits UTF-16 units.
std::optional<std::string> ReadJavaString(JNIEnv* env, jstring text, std::size_t maxUnits);

// A new local Java string; null, with an exception pending, when the JVM is out of memory.
jstring MakeJavaString(JNIEnv* env, std::string_view text);

}  // namespace engine::javahost
