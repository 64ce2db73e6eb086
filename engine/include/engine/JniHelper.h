#pragma once

#include <jni.h>

#include <string>
#include <vector>

// Calls into a Java virtual machine from any thread: the process's one JavaVM, each thread's JNIEnv, and
// static Java methods looked up by class, name and signature. A failed lookup or a call that throws never
// leaves a Java exception pending, so the next call finds the VM usable.
namespace engine::jni {

// Kept from JNI_OnLoad (or from whoever created the VM); null clears it.
void setJavaVM(JavaVM* vm);
JavaVM* getJavaVM();

// The calling thread's JNIEnv. A thread the VM does not know yet is attached, and detached again when that
// thread ends. Null when no VM is set or attaching fails.
JNIEnv* getEnv();

// A static method found by getStaticMethodInfo; the class reference is a local one of env, deleted with
// the info.
struct StaticMethodInfo {
    StaticMethodInfo() = default;
    StaticMethodInfo(const StaticMethodInfo&) = delete;
    StaticMethodInfo& operator=(const StaticMethodInfo&) = delete;
    ~StaticMethodInfo();

    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// Looks up className ("pkg/Name") and its static method; false, with no exception pending, when either is
// missing or the thread has no JNIEnv.
bool getStaticMethodInfo(StaticMethodInfo& info, const char* className, const char* methodName, const char* signature);

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env);

// Texts cross as UTF-16 code units: the "UTF" calls of JNI use a modified UTF-8 that spells characters
// outside the basic plane differently from standard UTF-8. newString returns a local reference (null when
// the VM is out of memory); readString gives empty text for null.
jstring newString(JNIEnv* env, const std::u16string& text);
std::u16string readString(JNIEnv* env, jstring text);

// Turns call arguments into JNI values: numbers as they are, texts into Java strings that it deletes
// with itself.
class Arguments {
public:
    explicit Arguments(JNIEnv* env) : mEnv(env) {}
    ~Arguments();
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    jint operator()(int value) const { return value; }
    jstring operator()(const std::u16string& text);

private:
    JNIEnv* mEnv;
    std::vector<jstring> mMade;
};

// Static calls with int and UTF-16 text arguments. Each is skipped, returning false, when the class or
// method cannot be found; a call that throws has its exception cleared and returns false too.
template <class... Args>
bool callStaticVoidMethod(const char* className, const char* method, const char* signature, const Args&... args) {
    StaticMethodInfo info;
    if (!getStaticMethodInfo(info, className, method, signature)) return false;
    Arguments convert(info.env);
    info.env->CallStaticVoidMethod(info.classID, info.methodID, convert(args)...);
    return !clearException(info.env);
}

template <class... Args>
bool callStaticBooleanMethod(bool& result, const char* className, const char* method, const char* signature,
                             const Args&... args) {
    StaticMethodInfo info;
    if (!getStaticMethodInfo(info, className, method, signature)) return false;
    Arguments convert(info.env);
    const jboolean answer = info.env->CallStaticBooleanMethod(info.classID, info.methodID, convert(args)...);
    if (clearException(info.env)) return false;
    result = answer == JNI_TRUE;
    return true;
}

// A method with no arguments that returns a String; a null result reads as empty text.
bool callStaticStringMethod(std::u16string& result, const char* className, const char* method, const char* signature);

// Deletes a local reference when it goes out of scope.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject ref) : mEnv(env), mRef(ref) {}
    ~LocalRef() {
        if (mRef) mEnv->DeleteLocalRef(mRef);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return mRef; }

private:
    JNIEnv* mEnv;
    jobject mRef;
};

}  // namespace engine::jni
