#pragma once

#include "core/WUtils.h"

#include "engine/JniHelper.h"

#include <string>
#include <vector>

// Static calls into the app's Java part, with game texts (UTF-8) passed as Java strings. A call whose
// class or method cannot be found is skipped and gives the fallback result.
namespace WJava {

// "org/orvello/app/" + name: the app's Java package.
std::string className(const char* name);

// Turns call arguments into JNI values; the Java strings it makes are deleted with it.
class Arguments {
public:
    explicit Arguments(JNIEnv* env) : mEnv(env) {}
    ~Arguments();
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    jint operator()(int value) const { return value; }
    jstring operator()(const std::string& text);

private:
    JNIEnv* mEnv;
    std::vector<jstring> mMade;
};

template <class... Args>
void callVoid(const char* javaClass, const char* method, const char* signature, const Args&... args) {
    engine::jni::StaticMethodInfo info;
    if (!engine::jni::getStaticMethodInfo(info, className(javaClass).c_str(), method, signature)) return;
    Arguments convert(info.env);
    info.env->CallStaticVoidMethod(info.classID, info.methodID, convert(args)...);
    engine::jni::clearException(info.env);
}

template <class... Args>
bool callBool(const char* javaClass, const char* method, const char* signature, const Args&... args) {
    engine::jni::StaticMethodInfo info;
    if (!engine::jni::getStaticMethodInfo(info, className(javaClass).c_str(), method, signature)) return false;
    Arguments convert(info.env);
    const jboolean result = info.env->CallStaticBooleanMethod(info.classID, info.methodID, convert(args)...);
    if (engine::jni::clearException(info.env)) return false;
    return result == JNI_TRUE;
}

// The returned Java string as game text; empty when the method is missing, throws or returns null.
std::string callString(const char* javaClass, const char* method, const char* signature);

// A Java string argument of a native callback as game text.
std::string toText(JNIEnv* env, jstring text);

}  // namespace WJava
