/*
 * Starts the game in an Android process and gives it the services that call into Java. JNI_OnLoad
 * stores the JavaVM when the library is loaded, the start-up hook makes the application object,
 * and attachServices fills the game it is handed.
 */
#include "platform/android/AndroidApp.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "platform/android/WAndroidServices.h"
#include "screens/WScene.h"

#include "engine/AndroidLog.h"
#include "engine/Director.h"
#include "engine/JniHelper.h"

void AndroidApp::initGame() {
    engine::androidLog(engine::LogDebug, "main", "INIT GAME IN ANDROID1");
    WApplication::initGame();
    engine::androidLog(engine::LogDebug, "main", "INIT GAME IN ANDROID5");
}

void AndroidApp::attachServices(WGame& game) {
    game.setSocialService(std::make_unique<WGoogleSocialService>());
    game.setAdsManager(std::make_unique<WGoogleAdsManager>());
    game.setStatisticManager(std::make_unique<WGoogleStatisticManager>());
    // The native callbacks look a network up by these same ids, so a Java report reaches the
    // object registered here.
    game.setSocialShare(WConsts::SS_FACEBOOK, std::make_unique<WFacebookSocialShare>());
    game.setSocialShare(WConsts::SS_VK, std::make_unique<WVKSocialShare>());
    game.setDailyQuestsManager(std::make_unique<WGoogleDailyQuestsManager>());
}

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::jni::setJavaVM(vm);
    return JNI_VERSION_1_6;
}

JNIEXPORT void orvello_android_app_init() {
    static std::unique_ptr<AndroidApp> app;
    // A second call finds app set, and an Application that already exists is left as the only one.
    if (!app && engine::Application::getInstance() == nullptr) app = std::make_unique<AndroidApp>();
}

}  // extern "C"
