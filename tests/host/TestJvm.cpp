/*
 * Starts a Java virtual machine inside the test process and drives Java objects in it through JNI.
 * The first use of Vm creates the machine, and Env then finds the calling thread's environment or
 * throws if that thread is not attached. The call helpers look a method up by name and signature
 * each time and skip the call when the lookup fails. They turn a Java exception into a test
 * failure and clear it, so that none is left pending for the code under test.
 */
#include "tests/host/TestJvm.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/host/JavaException.h"
#include "engine/host/JavaText.h"

namespace javatest {

namespace {

struct StartedJvm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;

    StartedJvm() {
        std::string classPath = "-Djava.class.path=" SUGARDUEL_JAVA_CLASS_PATH;
        // -Xcheck:jni stops the process on any misuse of JNI the bridge might make.
        std::string options[] = {classPath, "-Xcheck:jni", "-Xmx64m", "-XX:+UseSerialGC"};
        // These entries only point into the strings of options, so both arrays must live until
        // JNI_CreateJavaVM returns.
        JavaVMOption vmOptions[std::size(options)];
        for (std::size_t i = 0; i < std::size(options); ++i)
            vmOptions[i] = {options[i].data(), nullptr};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_10;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = vmOptions;
        // An option the runtime does not know makes the start fail instead of being passed over.
        args.ignoreUnrecognized = JNI_FALSE;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            throw std::runtime_error("the Java runtime did not start");
    }
};

// A local static is built once even if several threads arrive together; if the constructor throws,
// the next call tries again.
StartedJvm& Jvm() {
    static StartedJvm jvm;
    return jvm;
}

void ExpectNoException(const char* method) {
    if (const auto thrown = engine::javahost::TakeJavaException(Env()))
        ADD_FAILURE() << method << " threw " << *thrown;
}

// Gives null when the method is missing, with the failure already reported, so callers must test
// the id before using it.
jmethodID MethodOf(jobject object, const char* method, const char* signature) {
    JNIEnv* env = Env();
    jclass type = env->GetObjectClass(object);
    jmethodID id = env->GetMethodID(type, method, signature);
    env->DeleteLocalRef(type);
    ExpectNoException(method);
    return id;
}

}  // namespace

JavaVM* Vm() {
    return Jvm().vm;
}

JNIEnv* Env() {
    JNIEnv* env = nullptr;
    if (Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
        throw std::runtime_error("this thread is not attached to the Java runtime");
    return env;
}

jobject NewObject(const char* className) {
    JNIEnv* env = Env();
    const std::string path = std::string("sugarduel/test/") + className;
    jclass type = env->FindClass(path.c_str());
    ExpectNoException(className);
    if (!type)
        return nullptr;
    jmethodID make = env->GetMethodID(type, "<init>", "()V");
    jobject made = env->NewObject(type, make);
    ExpectNoException(className);
    // Outlives the local reference and belongs to the caller, who must free it with
    // DeleteGlobalRef.
    jobject kept = env->NewGlobalRef(made);
    env->DeleteLocalRef(made);
    env->DeleteLocalRef(type);
    return kept;
}

void CallVoid(jobject object, const char* method) {
    jmethodID id = MethodOf(object, method, "()V");
    if (id)
        Env()->CallVoidMethod(object, id);
    ExpectNoException(method);
}

void CallVoid(jobject object, const char* method, std::string_view argument) {
    JNIEnv* env = Env();
    jmethodID id = MethodOf(object, method, "(Ljava/lang/String;)V");
    jstring text = engine::javahost::MakeJavaString(env, argument);
    if (id)
        env->CallVoidMethod(object, id, text);
    // Freed by hand, since this thread does not return to Java, which would free it.
    env->DeleteLocalRef(text);
    ExpectNoException(method);
}

void CallVoid(jobject object, const char* method, int threads, int each, std::string_view name) {
    JNIEnv* env = Env();
    jmethodID id = MethodOf(object, method, "(IILjava/lang/String;)V");
    jstring text = engine::javahost::MakeJavaString(env, name);
    if (id)
        env->CallVoidMethod(object, id, static_cast<jint>(threads), static_cast<jint>(each), text);
    env->DeleteLocalRef(text);
    ExpectNoException(method);
}

std::string CallString(jobject object, const char* method) {
    JNIEnv* env = Env();
    jmethodID id = MethodOf(object, method, "()Ljava/lang/String;");
    auto text = id ? static_cast<jstring>(env->CallObjectMethod(object, id)) : nullptr;
    ExpectNoException(method);
    if (!text)
        return "(null)";
    // A read that yields no value becomes (long), as a null result became (null) above, so a
    // test's comparison fails with a readable text.
    std::string read = engine::javahost::ReadJavaString(env, text, 1 << 20).value_or("(long)");
    env->DeleteLocalRef(text);
    return read;
}

void SendRaw(jstring objectName, jstring method, jstring argument) {
    JNIEnv* env = Env();
    jclass type = env->FindClass("sugarduel/test/TestHost");
    jmethodID send = env->GetStaticMethodID(
        type, "sendRaw", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    ExpectNoException("sendRaw");
    if (send)
        env->CallStaticVoidMethod(type, send, objectName, method, argument);
    ExpectNoException("sendRaw");
    env->DeleteLocalRef(type);
}

// Copies the 16-bit units one for one, so even an unpaired surrogate reaches Java unchanged.
jstring JavaString(std::u16string_view units) {
    return Env()->NewString(reinterpret_cast<const jchar*>(units.data()),
                            static_cast<jsize>(units.size()));
}

}  // namespace javatest
