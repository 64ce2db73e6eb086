#pragma once

#include "core/WUtils.h"

#include "engine/JniHelper.h"

#include <string>

// Static calls into the app's Java part with game texts (UTF-8), which cross as UTF-16. A call whose
// class or method cannot be found, or which throws, is skipped and gives the fallback answer.
namespace WJava {

// "org/orvello/app/" + name: the app's Java package.
std::string className(const char* name);

inline int toJava(int value) { return value; }
inline std::u16string toJava(const std::string& text) { return WUtils::toU16String(text); }

template <class... Args>
void callVoid(const char* javaClass, const char* method, const char* signature, const Args&... args) {
    engine::jni::callStaticVoidMethod(className(javaClass).c_str(), method, signature, toJava(args)...);
}

// False when the call cannot be made.
template <class... Args>
bool callBool(const char* javaClass, const char* method, const char* signature, const Args&... args) {
    bool answer = false;
    engine::jni::callStaticBooleanMethod(answer, className(javaClass).c_str(), method, signature, toJava(args)...);
    return answer;
}

// Empty text when the call cannot be made or returns null.
std::string callString(const char* javaClass, const char* method, const char* signature);

// A Java string argument of a native callback as game text.
std::string toText(JNIEnv* env, jstring text);

}  // namespace WJava
