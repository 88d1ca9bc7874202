#pragma once
// The native side of sugarduel.host.GameMessages.send: the host's callbacks, from any of its
// threads, into one inbox that the game thread drains each frame.
#include <jni.h>

#include <optional>
#include <string>

#include "engine/HostInbox.h"

namespace engine::javahost {

// One per process, as the Java class and its static method are: a callback has no other way
// to find the game. It outlives every runtime, so callbacks sent early wait for the first one.
HostInbox& GameMessageInbox();

// Binds the native method, finding the class through the host object's class loader (on the
// phone a thread that native code attached sees only the system's classes). The error text
// when it cannot.
std::optional<std::string> BindGameMessages(JNIEnv* env, jobject host);

}  // namespace engine::javahost
