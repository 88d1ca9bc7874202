#pragma once
// The one Java runtime of a test process (a process can create only one), started on first use
// with the game's Java classes and the test hosts on its class path, and small helpers to make
// and steer the Java test hosts.
#include <jni.h>

#include <string>
#include <string_view>

namespace javatest {

JavaVM* Vm();
// The calling thread's environment; the thread that first asked started the runtime.
JNIEnv* Env();

// A new object of a test class (sugarduel/test/...) made with its no-argument constructor, as a
// global reference.
jobject NewObject(const char* className);

// Calls an instance method that takes nothing or strings and answers nothing or a string.
void CallVoid(jobject object, const char* method);
void CallVoid(jobject object, const char* method, std::string_view argument);
void CallVoid(jobject object, const char* method, int threads, int each, std::string_view name);
std::string CallString(jobject object, const char* method);

// TestHost.sendRaw: one callback exactly as given (a null pointer sends null), from a Java thread.
void SendRaw(jstring objectName, jstring method, jstring argument);
jstring JavaString(std::u16string_view units);

}  // namespace javatest
