/*
 * Passes what the platform reports on to the callback each service owns; without a callback the
 * report is dropped. The advertisement service also remembers the last placement that was not a
 * banner, and hands it out with the result.
 */
#include "services/WServices.h"

#include "engine/Application.h"

void WAdsManager::showAds(WAds::Type type, const std::string& placement) {
    if (type == WAds::Banner) return;
    std::lock_guard<std::mutex> lock(mPlacementLock);
    mPlacement = placement;
}

std::string WAdsManager::getPlacement() const {
    std::lock_guard<std::mutex> lock(mPlacementLock);
    return mPlacement;
}

void WAdsManager::onAdsShown(bool done) {
    // getPlacement returns a copy and frees the lock before the callback runs, so the callback may
    // itself call showAds without a deadlock.
    if (mCallback) mCallback->onAdsShown(done, getPlacement());
}

void WAdsManager::onOfferCompleted(WAds::Offer offer, int credits) {
    if (mCallback) mCallback->onOfferCompleted(offer, credits);
}

void WSocialService::openStorePage() {
    if (engine::Application* app = engine::Application::getInstance()) app->openURL(ORVELLO_STORE_URL);
}

void IWSocialShare::onShare(bool success) {
    if (mCallback) mCallback->onShare(success);
}

void IWSocialShare::onEvent(const std::string& json) {
    if (mCallback) mCallback->onEvent(json);
}

void WDailyQuestsManager::onQuestCompleted(const std::string& json) {
    if (mCallback) mCallback->onQuestCompleted(json);
}
