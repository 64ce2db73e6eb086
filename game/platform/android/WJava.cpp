/*
 * Holds the parts of the Java bridge that need no template: the class path and the conversion of
 * Java strings to UTF-8.
 */
#include "platform/android/WJava.h"

namespace WJava {

// "AdsManager" becomes "org/orvello/app/AdsManager", with slashes because JNI looks classes up in
// that form.
std::string className(const char* name) { return std::string("org/orvello/app/") + name; }

std::string callString(const char* javaClass, const char* method, const char* signature) {
    std::u16string answer;
    engine::jni::callStaticStringMethod(answer, className(javaClass).c_str(), method, signature);
    return WUtils::toU8String(answer);
}

std::string toText(JNIEnv* env, jstring text) { return WUtils::toU8String(engine::jni::readString(env, text)); }

}  // namespace WJava
