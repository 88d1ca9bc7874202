#include "engine/host/GameMessages.h"

#include <exception>
#include <string_view>

#include "engine/host/JavaException.h"
#include "engine/host/JavaText.h"

namespace engine::javahost {

namespace {

constexpr const char* kClassName = "sugarduel.host.GameMessages";

// A field of more UTF-16 units than the inbox takes bytes cannot fit: it is not even copied.
constexpr std::size_t kReadUnits = HostInbox::kMaxFieldBytes;

// Reads one field; the inbox hears of a field it cannot take.
std::optional<std::string> Field(JNIEnv* env, jstring text, std::string_view what) {
    if (!text)
        return std::string();
    auto read = ReadJavaString(env, text, kReadUnits);
    if (!read)
        GameMessageInbox().Refuse(std::string(what) + " of more than " +
                                  std::to_string(HostInbox::kMaxFieldBytes) + " characters");
    return read;
}

// Any Java thread. Nothing may escape into the JVM, not even an allocation failure.
void JNICALL Send(JNIEnv* env, jclass, jstring objectName, jstring method, jstring argument) {
    try {
        HostInbox& inbox = GameMessageInbox();
        if (!method) {
            inbox.Refuse("a message without a method");
            return;
        }
        auto methodText = Field(env, method, "a method name");
        if (!methodText)
            return;
        if (!objectName) {
            inbox.Refuse(*methodText + " without an object name");
            return;
        }
        auto object = Field(env, objectName, *methodText + ": an object name");
        if (!object)
            return;
        auto text = Field(env, argument, *methodText + ": an argument");
        if (text)
            inbox.Post({std::move(*object), std::move(*methodText), std::move(*text)});
    } catch (const std::exception&) {
        // Out of memory on the host's thread: the message is lost, the game goes on.
    }
}

}  // namespace

HostInbox& GameMessageInbox() {
    // Never destroyed: a host thread may still call in while the process exits.
    static HostInbox* const inbox = new HostInbox;
    return *inbox;
}

std::optional<std::string> BindGameMessages(JNIEnv* env, jobject host) {
    if (env->PushLocalFrame(8) != 0) {
        env->ExceptionClear();
        return "out of memory binding " + std::string(kClassName);
    }
    const auto failure = [&](std::string_view what) -> std::optional<std::string> {
        const auto thrown = TakeJavaException(env);
        return std::string(what) + (thrown ? ": " + *thrown : std::string());
    };
    const auto bind = [&]() -> std::optional<std::string> {
        jclass classClass = env->FindClass("java/lang/Class");
        jmethodID getLoader =
            classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;")
                       : nullptr;
        jclass loaderClass = getLoader ? env->FindClass("java/lang/ClassLoader") : nullptr;
        jmethodID loadClass = loaderClass
                                  ? env->GetMethodID(loaderClass, "loadClass",
                                                     "(Ljava/lang/String;)Ljava/lang/Class;")
                                  : nullptr;
        if (!loadClass)
            return failure("no class loading in this Java runtime");
        jobject loader = env->CallObjectMethod(env->GetObjectClass(host), getLoader);
        if (env->ExceptionCheck())
            return failure("the host's class loader cannot be had");
        jstring name = env->NewStringUTF(kClassName);
        if (!name)
            return failure("out of memory");
        // A host from the system's own classes has no loader of its own: the system's looks.
        auto messages = loader ? static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name))
                               : env->FindClass("sugarduel/host/GameMessages");
        if (!messages || env->ExceptionCheck())
            return failure(std::string(kClassName) + " not found");
        const JNINativeMethod send{
            const_cast<char*>("send"),
            const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
            reinterpret_cast<void*>(&Send)};
        if (env->RegisterNatives(messages, &send, 1) != JNI_OK)
            return failure(std::string(kClassName) + ".send cannot be bound");
        return std::nullopt;
    };
    const auto error = bind();
    env->PopLocalFrame(nullptr);
    return error;
}

}  // namespace engine::javahost
