#include "services/WServices.h"

#include "engine/Application.h"

WAdsManager::~WAdsManager() { delete mCallback; }

void WAdsManager::setCallback(IWAdsCallback* callback) {
    if (callback == mCallback) return;
    delete mCallback;
    mCallback = callback;
}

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
    if (mCallback) mCallback->onAdsShown(done, getPlacement());
}

void WAdsManager::onOfferCompleted(WAds::Offer offer, int credits) {
    if (mCallback) mCallback->onOfferCompleted(offer, credits);
}

void WSocialService::openStorePage() {
    if (engine::Application* app = engine::Application::getInstance()) app->openURL(ORVELLO_STORE_URL);
}

IWSocialShare::~IWSocialShare() { delete mCallback; }

void IWSocialShare::setCallback(IWSocialShareCallback* callback) {
    if (callback == mCallback) return;
    delete mCallback;
    mCallback = callback;
}

void IWSocialShare::onShare(bool success) {
    if (mCallback) mCallback->onShare(success);
}

void IWSocialShare::onEvent(const std::string& json) {
    if (mCallback) mCallback->onEvent(json);
}

WDailyQuestsManager::~WDailyQuestsManager() { delete mCallback; }

void WDailyQuestsManager::setCallback(IWDailyQuestsCallback* callback) {
    if (callback == mCallback) return;
    delete mCallback;
    mCallback = callback;
}

void WDailyQuestsManager::onQuestCompleted(const std::string& json) {
    if (mCallback) mCallback->onQuestCompleted(json);
}
