#include "platform/android/WJava.h"

namespace WJava {

std::string className(const char* name) { return std::string("org/orvello/app/") + name; }

Arguments::~Arguments() {
    for (jstring made : mMade)
        if (made) mEnv->DeleteLocalRef(made);
}

jstring Arguments::operator()(const std::string& text) {
    jstring made = engine::jni::newString(mEnv, WUtils::toU16String(text));
    mMade.push_back(made);
    return made;
}

std::string callString(const char* javaClass, const char* method, const char* signature) {
    engine::jni::StaticMethodInfo info;
    if (!engine::jni::getStaticMethodInfo(info, className(javaClass).c_str(), method, signature)) return {};
    auto result = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
    if (engine::jni::clearException(info.env)) return {};
    engine::jni::LocalRef release(info.env, result);
    return toText(info.env, result);
}

std::string toText(JNIEnv* env, jstring text) { return WUtils::toU8String(engine::jni::readString(env, text)); }

}  // namespace WJava
