#include "platform/android/AndroidApp.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "platform/android/WAndroidServices.h"
#include "screens/WScene.h"

#include "engine/AndroidLog.h"
#include "engine/Director.h"
#include "engine/JniHelper.h"

AndroidApp::AndroidApp() = default;
AndroidApp::~AndroidApp() = default;

void AndroidApp::initGame() {
    engine::androidLog(engine::LogDebug, "main", "INIT GAME IN ANDROID1");
    auto* game = new WGame();
    WGame::setGame(game);  // the game held before, with its hold on the old shares, is gone now
    game->setSocialService(new WGoogleSocialService());
    game->setAdsManager(new WGoogleAdsManager());
    game->setStatisticManager(new WGoogleStatisticManager());
    mFacebook = std::make_unique<WFacebookSocialShare>();
    game->setSocialShare(WConsts::SS_FACEBOOK, mFacebook.get());
    mVK = std::make_unique<WVKSocialShare>();
    game->setSocialShare(WConsts::SS_VK, mVK.get());
    game->setDailyQuestsManager(new WGoogleDailyQuestsManager());
    game->init();
    engine::Director::getInstance()->runWithScene(game->runGame());
    engine::androidLog(engine::LogDebug, "main", "INIT GAME IN ANDROID5");
}

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::jni::setJavaVM(vm);
    return JNI_VERSION_1_6;
}

JNIEXPORT void orvello_android_app_init() {
    static std::unique_ptr<AndroidApp> app;
    if (!app && engine::Application::getInstance() == nullptr) app = std::make_unique<AndroidApp>();
}

}  // extern "C"
