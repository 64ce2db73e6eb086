#include "platform/desktop/WDesktopServices.h"

#include "engine/FileUtils.h"

#include <fstream>

void WWinAdsManager::showAds(WAds::Type type, const std::string& placement) {
    WAdsManager::showAds(type, placement);
    if (type != WAds::Banner) onAdsShown(true);  // a banner stays up; it never finishes
}

void WWinSocialShare::sendEvent(const std::string& json) {
    if (json.find("join") != std::string::npos) onEvent(R"({"name":"join", "id":"123"})");
}

std::string WWinSocialShare::getUserInformation() {
    return "{\"name\":\"User Usering " + getId() + "\", \"avatar\":\"" + ORVELLO_TEST_AVATAR_URL + "\"}";
}

const std::string& WWinStatisticManage::path() {
    if (mPath.empty()) mPath = engine::FileUtils::instance().getWritablePath() + "stats.txt";
    return mPath;
}

void WWinStatisticManage::send(const std::string& event, const std::string& json) {
    // Appending gives the same file as reading it whole, adding the record and writing it back, at a cost
    // that does not grow with the file.
    std::ofstream out(path(), std::ios::binary | std::ios::app);
    out << "\n\n" << event << "\n" << json;
}
