// What the app's Java part calls back. These run on whatever Java thread the SDKs report on: each writes
// its log line and hands the result to the game's callbacks, which queue their work to the main thread.
#include "core/WConsts.h"
#include "core/WGame.h"
#include "platform/android/WJava.h"
#include "services/WServices.h"

#include "engine/AndroidLog.h"

#include <jni.h>

namespace {

WAdsManager* adsManager() {
    WGame* game = WGame::getGame();
    return game ? game->getAdsManager() : nullptr;
}

// Null for a network this build did not register: its reports are dropped.
IWSocialShare* socialShare(const std::string& id) {
    WGame* game = WGame::getGame();
    return game ? game->getSocialShare(id) : nullptr;
}

void shareCallback(const std::string& network, jint ok) {
    engine::androidLog(engine::LogDebug, "SocialShare", "onShareCallback(%d)", ok);
    if (IWSocialShare* share = socialShare(network)) share->onShare(ok != 0);
}

void eventCallback(const std::string& network, JNIEnv* env, jstring json) {
    const std::string text = WJava::toText(env, json);
    engine::androidLog(engine::LogDebug, "SocialShare", "onEventCallback(%s)", text.c_str());
    if (IWSocialShare* share = socialShare(network)) share->onEvent(text);
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_orvello_app_AdsManager_adsCallback(JNIEnv*, jclass, jint type, jint done) {
    engine::androidLog(engine::LogDebug, "ADS", "adsCallback(type:%d done:%d)", type, done);
    // A banner has no result, and the placement still held may be a rewarded video's: a banner report
    // would grant that reward a second time.
    if (type == WAds::Banner) return;
    if (WAdsManager* ads = adsManager()) ads->onAdsShown(done != 0);
}

JNIEXPORT void JNICALL Java_org_orvello_app_SupersonicOffer_offerCallback(JNIEnv*, jclass, jint credits) {
    engine::androidLog(engine::LogDebug, "ADS", "offerCallback(credits:%d)", credits);
    if (WAdsManager* ads = adsManager()) ads->onOfferCompleted(WAds::OfferWall, credits);
}

JNIEXPORT void JNICALL Java_org_orvello_app_DailyQuestsManager_onCompleted(JNIEnv* env, jclass, jstring json) {
    const std::string text = WJava::toText(env, json);
    engine::androidLog(engine::LogDebug, "Quests", "onCompleted(%s)", text.c_str());
    WGame* game = WGame::getGame();
    if (WDailyQuestsManager* quests = game ? game->getDailyQuestsManager() : nullptr) quests->onQuestCompleted(text);
}

JNIEXPORT void JNICALL Java_org_orvello_app_FacebookShare_onShareCallback(JNIEnv*, jclass, jint ok) {
    shareCallback(WConsts::SS_FACEBOOK, ok);
}

JNIEXPORT void JNICALL Java_org_orvello_app_FacebookShare_onEventCallback(JNIEnv* env, jclass, jstring json) {
    eventCallback(WConsts::SS_FACEBOOK, env, json);
}

JNIEXPORT void JNICALL Java_org_orvello_app_VKShare_onShareCallback(JNIEnv*, jclass, jint ok) {
    shareCallback(WConsts::SS_VK, ok);
}

JNIEXPORT void JNICALL Java_org_orvello_app_VKShare_onEventCallback(JNIEnv* env, jclass, jstring json) {
    eventCallback(WConsts::SS_VK, env, json);
}

}  // extern "C"
