#include "platform/desktop/WDesktopServices.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WJSONReader.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "menus/WAchievementsDialog.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WDialog.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>

void WWinSocialService::showAchievements() { WAchievementsDialog::show(); }

void WWinSocialService::showLeaderboard(const std::string& id) {
    const WGame* game = WGame::getGame();
    if (id != WConsts::LEADER_TIME_ATTACK || game == nullptr || game->getDataBase() == nullptr) return;
    const WDataBase* data = game->getDataBase();
    WDialog::showOkDialog(
        data->localizate("LOC_BTN_LEADERS"),
        data->localizate("LOC_TA_RECORD") + ": " + std::to_string(game->getUser()->getIntData(WSave::TimeAttackScore)),
        nullptr);
}

void WWinAdsManager::showAds(WAds::Type type, const std::string& placement) {
    WAdsManager::showAds(type, placement);
    if (type != WAds::Banner) onAdsShown(true);  // a banner stays up; it never finishes
}

namespace {

std::string nameOf(const std::string& json) {
    rapidjson::Document document;
    if (!WJSONReader::parse(document, json) || !document.IsObject()) return {};
    const rapidjson::Document& object = document;  // const iterators on both sides of the comparison
    const auto name = object.FindMember("name");
    return name != object.MemberEnd() && name->value.IsString() ? name->value.GetString() : std::string();
}

}  // namespace

void WWinSocialShare::sendEvent(const std::string& json) {
    if (json.find("join") != std::string::npos) {
        onEvent(R"({"name":"join", "id":"123"})");
        return;
    }
    // There is nobody on this machine: the answers of a network where the player has no friends to ask.
    const std::string name = nameOf(json);
    if (name == "get_friends") {
        onEvent(R"({"name":"get_friends","users":[]})");
    } else if (name == "invite" && getId() == WConsts::SS_FACEBOOK) {
        // A phone shows the network's own invite window here; this says what it would have found.
        const WGame* game = WGame::getGame();
        if (const WDataBase* data = game != nullptr ? game->getDataBase() : nullptr)
            WDialog::showOkDialog(data->localizate("LOC_INAPP_FB_INVITE"), data->localizate("LOC_FRIENDS_NONE"),
                                  nullptr);
        onEvent(R"({"name":"invite","users":[]})");
    }
}

std::string WWinSocialShare::getUserInformation() {
    // The stand-in player's name in the game's language, and the network it stands for.
    const WGame* game = WGame::getGame();
    const WDataBase* data = game != nullptr ? game->getDataBase() : nullptr;
    const std::string form = data != nullptr ? data->localizate("LOC_DESKTOP_PLAYER") : "";
    const std::string name = WUtils::formatText(form.empty() ? "Test player (%s)" : form, getId());
    return "{\"name\":\"" + WUtils::escapeJson(name) + "\", \"avatar\":\"" + ORVELLO_TEST_AVATAR_URL + "\"}";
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
    const engine::FileUtils::AppendResult result = engine::FileUtils::instance().appendToFile(record, path());
    // One line when records stop being kept and one when they are kept again, not one per record.
    const bool failing = result.status != engine::FileUtils::AppendResult::Ok;
    if (failing && !mFailing)
        engine::log("%s: analytics records not kept: %s", path().c_str(), result.error.c_str());
    else if (!failing && mFailing)
        engine::log("%s: analytics records kept again", path().c_str());
    mFailing = failing;
}
