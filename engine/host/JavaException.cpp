#include "engine/host/JavaException.h"

#include "engine/host/JavaText.h"

namespace engine::javahost {

namespace {

constexpr std::size_t kDescriptionUnits = 300;  // enough to tell the kind and the message

}  // namespace

std::optional<std::string> TakeJavaException(JNIEnv* env) {
    if (!env->ExceptionCheck())
        return std::nullopt;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string description = "a Java exception";
    // Describing it calls Java again, and that may throw too: then the plain words stay.
    jclass objectClass = env->FindClass("java/lang/Object");
    jmethodID toString =
        objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString && thrown) {
        auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (!env->ExceptionCheck() && text) {
            if (auto read = ReadJavaString(env, text, kDescriptionUnits))
                description = *read;
            else
                description = "a Java exception with a description too long to show";
        }
        if (text)
            env->DeleteLocalRef(text);
    }
    env->ExceptionClear();
    if (objectClass)
        env->DeleteLocalRef(objectClass);
    if (thrown)
        env->DeleteLocalRef(thrown);
    return description;
}

}  // namespace engine::javahost
