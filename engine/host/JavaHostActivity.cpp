/*
 * Calls methods of a Java host object by name through JNI and collects the messages the host sends
 * back. Call finds the thread's JNIEnv and opens a local frame; Invoke then derives the signature
 * from the arguments, looks the method up in a cache and converts the answer. A failure on that
 * path is logged and gives a default HostValue, which is also what a successful Void call returns.
 * In the other direction, the constructor binds the host's callback to a process-wide inbox, which
 * TakeMessages drains.
 */
#include "engine/host/JavaHostActivity.h"

#include <optional>
#include <utility>

#include "engine/HostInbox.h"
#include "engine/Log.h"
#include "engine/host/GameMessages.h"
#include "engine/host/JavaException.h"
#include "engine/host/JavaText.h"

namespace engine {

namespace {

using javahost::TakeJavaException;

// The return part of a JNI signature. A new HostResult needs a case here and in Invoke's switch,
// or its method would be looked up as void.
const char* Signature(HostResult result) {
    switch (result) {
        case HostResult::Bool:
            return "Z";
        case HostResult::Int:
            return "I";
        case HostResult::String:
            return "Ljava/lang/String;";
        case HostResult::Void:
            break;
    }
    return "V";
}

// Local references made during one call go when it ends: the game thread never returns to
// Java, so nothing else would free them.
class LocalFrame {
  public:
    // A failed push leaves an OutOfMemoryError pending, which has to be cleared before other JNI
    // calls are made. The frame is popped only if it was pushed, and no reference survives the
    // pop, so results must be copied into C++ values first.
    LocalFrame(JNIEnv* env, jint capacity)
        : env_(env), pushed_(env->PushLocalFrame(capacity) == 0) {
        if (!pushed_)
            env->ExceptionClear();
    }
    ~LocalFrame() {
        if (pushed_)
            env_->PopLocalFrame(nullptr);
    }
    // A copy would pop the same frame twice.
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool pushed() const { return pushed_; }

  private:
    JNIEnv* env_;
    bool pushed_;
};

void Fail(const std::string& method, std::string_view why) {
    Log::Error("host method " + method + ": " + std::string(why));
}

}  // namespace

JavaHostActivity::JavaHostActivity(JavaVM* vm, jobject host) : vm_(vm) {
    JNIEnv* env = Env();
    if (!env || !host) {
        Log::Error(env ? "host activity: no host object" : "host activity: no Java runtime here");
        return;
    }
    // Global references, because a local one is good only on its own thread and until its frame
    // ends.
    host_ = env->NewGlobalRef(host);
    jclass hostClass = env->GetObjectClass(host);
    hostClass_ = static_cast<jclass>(env->NewGlobalRef(hostClass));
    env->DeleteLocalRef(hostClass);
    // Failing to bind costs only the callbacks; calls to the host still work.
    if (const auto error = javahost::BindGameMessages(env, host))
        Log::Error("host callbacks cannot reach the game: " + *error);
}

JavaHostActivity::~JavaHostActivity() {
    JNIEnv* env = Env();
    if (!env)
        return;
    if (host_)
        env->DeleteGlobalRef(host_);
    if (hostClass_)
        env->DeleteGlobalRef(hostClass_);
}

// A JNIEnv belongs to one thread, so it is asked for on each use and not stored. A detached thread
// is attached here and stays so, which makes later calls take the short way out.
JNIEnv* JavaHostActivity::Env() const {
    if (!vm_)
        return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK)
        return env;
    if (state != JNI_EDETACHED)
        return nullptr;
        // A daemon, so that a game thread that stays attached never holds the JVM open at exit.
#if defined(__ANDROID__)
    const jint attached = vm_->AttachCurrentThreadAsDaemon(&env, nullptr);
#else
    // The JDK's jni.h declares this parameter as void**, Android's as JNIEnv**.
    const jint attached = vm_->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr);
#endif
    return attached == JNI_OK ? env : nullptr;
}

// The key includes the signature, so overloads such as show(I)V and show(Z)V are kept apart. A
// miss is stored as null, so a method the host lacks is looked up just once. The ids stay valid
// because hostClass_ keeps the class loaded.
jmethodID JavaHostActivity::Method(JNIEnv* env, const std::string& name,
                                   const std::string& signature) {
    const std::string key = name + signature;
    if (const auto found = methods_.find(key); found != methods_.end())
        return found->second;
    jmethodID id = env->GetMethodID(hostClass_, name.c_str(), signature.c_str());
    if (!id)
        env->ExceptionClear();  // NoSuchMethodError: the answer is kept as none
    methods_.emplace(key, id);
    return id;
}

HostValue JavaHostActivity::Call(std::string_view method, const std::vector<HostValue>& arguments,
                                 HostResult result) {
    const std::string name(method);
    JNIEnv* env = Env();
    if (!env || !host_) {
        Fail(name, env ? "no host object to call" : "this thread cannot reach the Java runtime");
        return {};
    }
    // One reference for each argument, as strings need, and four spare for the answer or for
    // describing an exception: two arguments reserve six.
    const LocalFrame frame(env, static_cast<jint>(arguments.size()) + 4);
    if (!frame.pushed()) {
        Fail(name, "the Java runtime is out of memory");
        return {};
    }
    return Invoke(env, name, arguments, result);
}

// The C++ types alone decide which Java method is found: a bool and a string with an Int result
// give (ZLjava/lang/String;)I. There is no widening, so an int does not find a method that takes a
// long.
HostValue JavaHostActivity::Invoke(JNIEnv* env, const std::string& method,
                                   const std::vector<HostValue>& arguments, HostResult result) {
    std::string signature = "(";
    std::vector<jvalue> values;
    for (const HostValue& argument : arguments) {
        jvalue value{};
        if (const bool* b = std::get_if<bool>(&argument)) {
            signature += "Z";
            value.z = *b ? JNI_TRUE : JNI_FALSE;
        } else if (const int* i = std::get_if<int>(&argument)) {
            signature += "I";
            value.i = *i;
        } else if (const std::string* s = std::get_if<std::string>(&argument)) {
            signature += "Ljava/lang/String;";
            value.l = javahost::MakeJavaString(env, *s);
            if (!value.l) {
                env->ExceptionClear();
                Fail(method, "the Java runtime is out of memory");
                return {};
            }
        } else {
            Fail(method, "an argument without a value");
            return {};
        }
        values.push_back(value);
    }
    signature += ")";
    signature += Signature(result);

    jmethodID id = Method(env, method, signature);
    if (!id) {
        Fail(method, "the host has no " + method + signature +
                         " (missing, or declared with another signature)");
        return {};
    }

    HostValue answer;
    jstring text = nullptr;
    switch (result) {
        case HostResult::Void:
            env->CallVoidMethodA(host_, id, values.data());
            break;
        case HostResult::Bool:
            answer = env->CallBooleanMethodA(host_, id, values.data()) == JNI_TRUE;
            break;
        case HostResult::Int:
            answer = static_cast<int>(env->CallIntMethodA(host_, id, values.data()));
            break;
        case HostResult::String:
            text = static_cast<jstring>(env->CallObjectMethodA(host_, id, values.data()));
            break;
    }
    // Comes before any use of the answer, which means nothing after a throw, and clears the
    // exception so that the string can be read through JNI.
    if (const auto thrown = TakeJavaException(env)) {
        Fail(method, "threw " + *thrown);
        return {};
    }
    if (result != HostResult::String)
        return answer;
    // Null is reported as a failure and not passed on as an empty text.
    if (!text) {
        Fail(method, "answered null");
        return {};
    }
    auto read = javahost::ReadJavaString(env, text, kMaxAnswerUnits);
    if (!read) {
        Fail(method,
             "answered a string of more than " + std::to_string(kMaxAnswerUnits) + " characters");
        return {};
    }
    return std::move(*read);
}

// Host threads only note their refused messages in the inbox; those are logged here, on the thread
// that drains it. Taking empties the inbox, so each message is handed out once.
std::vector<HostMessage> JavaHostActivity::TakeMessages() {
    auto taken = javahost::GameMessageInbox().TakeAll();
    for (const auto& problem : taken.problems)
        Log::Error(problem);
    return std::move(taken.messages);
}

}  // namespace engine
