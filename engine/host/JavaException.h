#pragma once
// A Java exception pending on this thread, cleared and told as text for one log line.
#include <jni.h>

#include <optional>
#include <string>

namespace engine::javahost {

// None when no exception is pending; otherwise it is cleared and described by its toString.
std::optional<std::string> TakeJavaException(JNIEnv* env);

}  // namespace engine::javahost
