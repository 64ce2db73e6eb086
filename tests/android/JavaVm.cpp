#include "JavaVm.h"

#include "core/WUtils.h"

#include "engine/JniHelper.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

JavaVM* makeVm() {
    std::string classPath = std::string("-Djava.class.path=") + ORVELLO_STANDINS_JAR;
    std::string libraryPath = std::string("-Djava.library.path=") + ORVELLO_NATIVE_DIR;
    JavaVMOption options[] = {
        {classPath.data(), nullptr},
        {libraryPath.data(), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},  // JNI misuse (a call with an exception pending) is reported
    };
    // The options point into the two strings above, which must stay alive until the VM is created.
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    // An option the VM does not know makes creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    // Without a VM every later helper would work on a null environment, so the whole process stops
    // here rather than one test.
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        ADD_FAILURE() << "no Java VM";
        std::abort();
    }
    // The library's load hook hands the VM to the engine.
    jclass recorder = env->FindClass("org/orvello/app/Recorder");
    env->CallStaticVoidMethod(recorder, env->GetStaticMethodID(recorder, "loadLibrary", "()V"));
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        std::abort();
    }
    env->DeleteLocalRef(recorder);
    return vm;
}

jclass recorderClass(JNIEnv* env) { return env->FindClass("org/orvello/app/Recorder"); }

}  // namespace

JNIEnv* javaEnv() {
    static JavaVM* vm = makeVm();
    (void)vm;
    // A JNIEnv is valid only on its own thread, so it is fetched for the caller each time and not
    // kept beside the VM.
    return engine::jni::getEnv();
}

std::string takeJavaCalls() {
    JNIEnv* env = javaEnv();
    jclass recorder = recorderClass(env);
    auto text = static_cast<jstring>(
        env->CallStaticObjectMethod(recorder, env->GetStaticMethodID(recorder, "take", "()Ljava/lang/String;")));
    if (env->ExceptionCheck() || text == nullptr) {
        ADD_FAILURE() << "the record of calls cannot be read";
        // Few JNI calls are allowed while an exception is pending, so it is cleared to let the
        // following tests go on.
        env->ExceptionClear();
        return {};
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);  // plain ASCII here
    // Copied before the release, after which the characters may no longer be read.
    std::string calls = chars;
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(recorder);
    return calls;
}

void awaitJavaAnswers() {
    JNIEnv* env = javaEnv();
    jclass recorder = recorderClass(env);
    env->CallStaticVoidMethod(recorder, env->GetStaticMethodID(recorder, "awaitAnswers", "()V"));
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(recorder);
}

int javaLiveThreads() {
    JNIEnv* env = javaEnv();
    jclass recorder = recorderClass(env);
    const int count = env->CallStaticIntMethod(recorder, env->GetStaticMethodID(recorder, "liveThreads", "()I"));
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(recorder);
    return count;
}

void callJava(const char* className, const char* method, const std::string& utf8Argument) {
    JNIEnv* env = javaEnv();
    jclass found = env->FindClass(className);
    ASSERT_NE(found, nullptr) << className;
    // Built from UTF-16 because JNI's own UTF call expects modified UTF-8, which spells characters
    // such as emoji differently.
    jstring argument = engine::jni::newString(env, WUtils::toU16String(utf8Argument));
    env->CallStaticVoidMethod(found, env->GetStaticMethodID(found, method, "(Ljava/lang/String;)V"), argument);
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(argument);
    env->DeleteLocalRef(found);
}

LogCapture::LogCapture() {
    // The sink holds a pointer to this object, so the destructor has to remove it before the
    // members go.
    engine::setLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(mLock);
        mLines.push_back(line);
    });
}

LogCapture::~LogCapture() { engine::setLogSink({}); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mLines;
}

bool LogCapture::contains(const std::string& line) const {
    std::lock_guard<std::mutex> lock(mLock);
    // Matches a whole line, not a part of one.
    return std::find(mLines.begin(), mLines.end(), line) != mLines.end();
}
