/*
 * Gives native code a JNIEnv for the thread it runs on and builds static method lookup, string
 * conversion and exception clearing on top of it. setJavaVM has to come first: until a VM is
 * stored, getEnv returns null and every lookup fails. callStaticStringMethod shows the usual path:
 * look up the class and method, call through the env that the lookup filled in, clear any
 * exception, then copy the string out. Failures come back as false, null or an empty string.
 */
#include "engine/JniHelper.h"

#include <atomic>
#include <mutex>

#include <pthread.h>

namespace engine::jni {

namespace {

// Written once by the library's load hook, read from every thread that calls Java.
std::atomic<JavaVM*> gVM{nullptr};

// Threads this helper attached carry their VM under this key; its destructor detaches them as they end,
// so a thread never ends still attached (the VM would wait for it, and its Java thread object leaks).
pthread_key_t gAttachedKey;
bool gKeyReady = false;
std::once_flag gKeyOnce;

void detachEndingThread(void* vm) { static_cast<JavaVM*>(vm)->DetachCurrentThread(); }

}  // namespace

void setJavaVM(JavaVM* vm) { gVM.store(vm); }

JavaVM* getJavaVM() { return gVM.load(); }

JNIEnv* getEnv() {
    JavaVM* vm = gVM.load();
    if (vm == nullptr) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) return nullptr;
    // Only a detached thread gets this far. If the key cannot be made, the thread still attaches,
    // but nothing here detaches it when it ends.
    std::call_once(gKeyOnce, [] { gKeyReady = pthread_key_create(&gAttachedKey, detachEndingThread) == 0; });
#ifdef __ANDROID__
    const jint attached = vm->AttachCurrentThread(&env, nullptr);
#else
    const jint attached = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
    if (attached != JNI_OK) return nullptr;
    // A key's destructor runs only for threads holding a non-null value, so this store is what
    // arms the detach. Threads already attached returned earlier and are left alone.
    if (gKeyReady) pthread_setspecific(gAttachedKey, vm);
    return env;
}

StaticMethodInfo::~StaticMethodInfo() {
    if (classID) env->DeleteLocalRef(classID);
}

bool getStaticMethodInfo(StaticMethodInfo& info, const char* className, const char* methodName, const char* signature) {
    JNIEnv* env = getEnv();
    if (env == nullptr) return false;
    jclass found = env->FindClass(className);
    if (found == nullptr) {
        clearException(env);  // NoClassDefFoundError
        return false;
    }
    jmethodID method = env->GetStaticMethodID(found, methodName, signature);
    if (method == nullptr) {
        clearException(env);  // NoSuchMethodError
        env->DeleteLocalRef(found);
        return false;
    }
    // Both lookups have succeeded by now, so a failed call leaves info as it was. A reused info
    // first drops its earlier class reference, which would otherwise stay in the local reference
    // table.
    if (info.classID) info.env->DeleteLocalRef(info.classID);
    info.env = env;
    info.classID = found;
    info.methodID = method;
    return true;
}

bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

jstring newString(JNIEnv* env, const std::u16string& text) {
    static_assert(sizeof(jchar) == sizeof(char16_t));
    jstring made = env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
    if (made == nullptr) clearException(env);  // OutOfMemoryError
    return made;
}

std::u16string readString(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (chars == nullptr) {
        clearException(env);
        return {};
    }
    std::u16string copy(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(length));
    env->ReleaseStringChars(text, chars);
    return copy;
}

Arguments::~Arguments() {
    for (jstring made : mMade)
        if (made) mEnv->DeleteLocalRef(made);
}

jstring Arguments::operator()(const std::u16string& text) {
    jstring made = newString(mEnv, text);
    mMade.push_back(made);
    return made;
}

bool callStaticStringMethod(std::u16string& result, const char* className, const char* method, const char* signature) {
    StaticMethodInfo info;
    if (!getStaticMethodInfo(info, className, method, signature)) return false;
    auto answer = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
    // Checked before the answer is touched, since most JNI calls are not allowed while an
    // exception is pending. On this path result keeps its old value; a null answer instead gives
    // an empty string and true.
    if (clearException(info.env)) return false;
    LocalRef release(info.env, answer);
    result = readString(info.env, answer);
    return true;
}

}  // namespace engine::jni
