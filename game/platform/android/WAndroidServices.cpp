/*
 * Turns the game's service requests into static calls on Java classes, through the helpers of
 * WJava. Only the bool and string calls bring an answer back; the outcome of an ad, an offer, a
 * share or a quest arrives through the native callbacks. The JNI signature beside each method name
 * must agree with the arguments after it in number, order and type.
 */
#include "platform/android/WAndroidServices.h"

#include "core/WConsts.h"
#include "platform/android/WJava.h"
#include "platform/android/WServiceIds.h"

using WJava::callBool;
using WJava::callString;
using WJava::callVoid;

// The type crosses as its plain number, so renumbering the enum changes what Java receives. "(I)Z"
// stands for one int in and a boolean out.
bool WGoogleAdsManager::hasAds(WAds::Type type) { return callBool("AdsManager", "hasAdsAvail", "(I)Z", int(type)); }

void WGoogleAdsManager::showAds(WAds::Type type, const std::string& placement) {
    // The placement is stored first: the Java part may report the result before the call returns.
    WAdsManager::showAds(type, placement);
    callVoid("AdsManager", "showAds", "(I)V", int(type));
}

void WGoogleAdsManager::hideAds(WAds::Type type) { callVoid("AdsManager", "hideAds", "(I)V", int(type)); }

void WGoogleAdsManager::showOffer(WAds::Offer offer) {
    // hasOffer answers true whatever the offer is, so the choice is made here: any other offer
    // makes no Java call.
    if (offer == WAds::OfferWall) callVoid("SupersonicOffer", "showOffer", "()V");
}

void WGoogleDailyQuestsManager::show() { callVoid("DailyQuestsManager", "showQuests", "()V"); }

// The event name is translated to the service's identifier, while the count goes through
// unchanged.
void WGoogleDailyQuestsManager::sendEvent(const std::string& event, int count) {
    // The Java part spells its method this way.
    callVoid("DailyQuestsManager", "sendEvevnt", "(Ljava/lang/String;I)V", WServiceIds::questEvent(event), count);
}

void WGoogleSocialService::signIn() { callVoid("AppActivity", "signIn", "()V"); }
void WGoogleSocialService::signOut() { callVoid("AppActivity", "signOut", "()V"); }
void WGoogleSocialService::openStorePage() { callVoid("AppActivity", "openStorePage", "()V"); }
void WGoogleSocialService::showAchievements() { callVoid("AppActivity", "showAchievements", "()V"); }
void WGoogleSocialService::clearAllNotifications() { callVoid("AppActivity", "clearAllNotifications", "()V"); }

void WGoogleSocialService::notify(int delaySeconds, const std::string& message) {
    callVoid("AppActivity", "notify", "(ILjava/lang/String;)V", delaySeconds, message);
}

// An id outside the table still makes the call, with empty text as the identifier.
void WGoogleSocialService::unlockAchievement(const std::string& id) {
    callVoid("AppActivity", "unlockAchievement", "(Ljava/lang/String;)V", WServiceIds::achievement(id));
}

void WGoogleSocialService::showLeaderboard(const std::string& id) {
    // Only one leaderboard identifier exists to pass on, so without this test a request for
    // another board would open this one.
    if (id != WConsts::LEADER_TIME_ATTACK) return;
    callVoid("AppActivity", "showLeaderboard", "(Ljava/lang/String;)V", WServiceIds::timeAttackLeaderboard());
}

void WGoogleSocialService::setLeaderboardScore(const std::string& id, int score) {
    // The same test for scores: another board's score would otherwise be sent to the time-attack
    // one.
    if (id != WConsts::LEADER_TIME_ATTACK) return;
    callVoid("AppActivity", "setLeaderboardScore", "(Ljava/lang/String;I)V", WServiceIds::timeAttackLeaderboard(),
             score);
}

// The class name comes from the subclass's constructor, so the networks share these bodies. Only
// the pointer is kept, so the text must outlive the object, as a string literal does.
void WJavaSocialShare::login() { callVoid(mJavaClass, "login", "()V"); }
bool WJavaSocialShare::isLoggedIn() { return callBool(mJavaClass, "isLoggedIn", "()Z"); }
void WJavaSocialShare::logout() { callVoid(mJavaClass, "logout", "()V"); }

void WJavaSocialShare::share(const std::string& message) {
    callVoid(mJavaClass, "shareMessage", "(Ljava/lang/String;)V", message);
}

void WJavaSocialShare::sendEvent(const std::string& json) {
    callVoid(mJavaClass, "sendEvent", "(Ljava/lang/String;)V", json);
}

std::string WJavaSocialShare::getUserInformation() {
    return callString(mJavaClass, "getUserInfo", "()Ljava/lang/String;");
}

void WGoogleStatisticManager::send(const std::string& event, const std::string& json) {
    callVoid("StatisticManager", "sendEvent", "(Ljava/lang/String;Ljava/lang/String;)V", event, json);
}
