#include "platform/desktop/WDesktopServices.h"

#include "engine/FileUtils.h"

#include <filesystem>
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
    const std::string record = "\n\n" + event + "\n" + json;
    // Left to grow, the records once filled the disk that the save needed: past the limit the file
    // becomes the one old file kept, and a new one begins.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path(), error);
    if (!error && size + record.size() > kMaxFileSize) std::filesystem::rename(path(), path() + ".1", error);
    // Appending gives the same file as reading it whole, adding the record and writing it back, at a cost
    // that does not grow with the file.
    std::ofstream out(path(), std::ios::binary | std::ios::app);
    out << record;
}
