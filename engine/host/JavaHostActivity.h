#pragma once
// The host activity as a Java object: each call goes to its method of that name over JNI, the
// signature made from the argument and result types, the method looked up once. A call that
// fails in any way (no such method, another signature, an exception, a null string) writes one
// error line naming the method and answers nothing, so the caller keeps what it had.
// Calls come from the game thread; callbacks come through sugarduel.host.GameMessages.
#include <jni.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Host.h"

namespace engine {

class JavaHostActivity : public HostActivity {
  public:
    // The longest string answer taken, in UTF-16 units; a longer one counts as a failure.
    static constexpr std::size_t kMaxAnswerUnits = 16384;

    // host: any reference to the host object; the bridge keeps a global one of its own.
    JavaHostActivity(JavaVM* vm, jobject host);
    ~JavaHostActivity() override;
    JavaHostActivity(const JavaHostActivity&) = delete;
    JavaHostActivity& operator=(const JavaHostActivity&) = delete;

    HostValue Call(std::string_view method, const std::vector<HostValue>& arguments,
                   HostResult result) override;
    std::vector<HostMessage> TakeMessages() override;

  private:
    // The calling thread's JNI environment; the game thread is attached the first time.
    JNIEnv* Env() const;
    // The cached method, or null when the host has none of that name and signature.
    jmethodID Method(JNIEnv* env, const std::string& name, const std::string& signature);
    HostValue Invoke(JNIEnv* env, const std::string& method,
                     const std::vector<HostValue>& arguments, HostResult result);

    JavaVM* vm_;
    jobject host_ = nullptr;                              // global reference
    jclass hostClass_ = nullptr;                          // global reference
    std::unordered_map<std::string, jmethodID> methods_;  // by name and signature; null: none
};

}  // namespace engine
