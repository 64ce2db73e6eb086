/*
 * Turns what advertisements, social networks and daily quests report into rewards. Reward items
 * are granted through the rewards object the game holds, while a daily quest applies its energy
 * product and crowns directly. The JSON events are copied into a task for the main thread and
 * parsed there, so the user's saved data and the friend list are touched in that task and not on
 * the reporting thread. A text that does not parse ends its task with nothing granted.
 */
#include "services/WCallbacks.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WJSONReader.h"
#include "core/WTaskManager.h"
#include "core/WUtils.h"
#include "progress/WAnalytics.h"
#include "progress/WProduct.h"
#include "progress/WSave.h"
#include "progress/WUser.h"

#include <algorithm>

std::string WVKCallback::mFriends;

namespace {

// The string member "name" of a JSON object text, or empty text.
std::string eventName(const rapidjson::Document& doc) {
    // RapidJSON allows a member lookup on an object only, so a text such as [1] has to be turned
    // away first.
    if (!doc.IsObject()) return {};
    auto it = doc.FindMember("name");
    return (it != doc.MemberEnd() && it->value.IsString()) ? it->value.GetString() : std::string();
}

void onMainThread(std::function<void()> task) { WGame::getGame()->getTaskManager()->addSyncTask(std::move(task)); }

// While the game holds no rewards object, the grant is dropped without a sign.
void applyInapp(const std::string& itemId, int amount) {
    if (IWRewards* rewards = WGame::getGame()->getRewards()) rewards->applyInapp(itemId, amount);
}

}  // namespace

// No main-thread task is needed here, as the rewards object queues the grant itself. A placement
// other than these two earns nothing.
void WAdsCallback::onAdsShown(bool done, const std::string& placement) {
    if (!done) return;
    if (placement == WConsts::inappShowAds)
        applyInapp(WConsts::inappShowAds, -1);
    else if (placement == WConsts::inappStarAds)
        applyInapp(WConsts::inappStarAds, -1);
}

void WAdsCallback::onOfferCompleted(WAds::Offer, int credits) { applyInapp(WConsts::inappSupersonic, credits); }

void WFBCallback::onEvent(const std::string& json) {
    // The profile is main-thread data; the network may report from a thread of its own.
    onMainThread([json] {
        rapidjson::Document doc;
        // A name of "invite" also proves that the document is an object, which the member lookup
        // below relies on.
        if (!WJSONReader::parse(doc, json) || eventName(doc) != "invite") return;
        WUser* user = WGame::getGame()->getUser();
        std::vector<std::string> rewarded = WUtils::split(user->getStringData(WSave::FBInvatedUsers), ',');
        const rapidjson::Value& root = doc;
        auto users = root.FindMember("users");
        if (users != root.MemberEnd() && users->value.IsArray()) {
            for (const auto& id : users->value.GetArray()) {
                // An id holding the list's separator could never be matched again, so it earns nothing.
                if (!id.IsString() || std::string(id.GetString()).find(',') != std::string::npos) continue;
                const std::string text = id.GetString();
                if (text.empty() || std::find(rewarded.begin(), rewarded.end(), text) != rewarded.end()) continue;
                // Adding the id at once also stops a repeat within the same event. With "a,b"
                // saved and users ["b","c","c"], only c is granted, once, and "a,b,c" is saved.
                rewarded.push_back(text);
                applyInapp(WConsts::inappFBInvite, -1);
            }
        }
        std::string saved;
        for (const std::string& id : rewarded) saved += id + ",";
        // Every id was written with a comma after it, so the last one goes; pop_back on an empty
        // string would be undefined.
        if (!saved.empty()) saved.pop_back();
        user->setStringData(WSave::FBInvatedUsers, saved);
    });
}

void WVKCallback::onEvent(const std::string& json) {
    onMainThread([json] {
        rapidjson::Document doc;
        if (!WJSONReader::parse(doc, json)) return;
        const std::string name = eventName(doc);
        if (name == "get_friends") {
            mFriends = json;
        } else if (name == "invite") {
            applyInapp(WConsts::inappVkInvite, -1);
        } else if (name == "join") {
            WUser* user = WGame::getGame()->getUser();
            if (user->getBoolData("VK_JOIN")) return;
            // The flag is kept in the user's data and set before the grant, so a later "join"
            // event stops at the check above.
            user->setBoolData("VK_JOIN", true);
            applyInapp(WConsts::inappVkJoin, -1);
        }
    });
}

void WDailyQuestsCallback::onQuestCompleted(const std::string& json) {
    onMainThread([json] {
        rapidjson::Document doc;
        if (!WJSONReader::parse(doc, json) || !doc.IsObject()) return;
        const rapidjson::Value& root = doc;
        // Gives null for an absent key, otherwise a pointer into the document, good only while doc
        // lives.
        auto member = [&](const char* key) {
            auto it = root.FindMember(key);
            return it == root.MemberEnd() ? nullptr : &it->value;
        };
        const auto* energyValue = member("energy");
        // The energy is what a quest reward is: without a whole number there is nothing to grant or show.
        if (energyValue == nullptr || !energyValue->IsInt()) return;
        // A reward never takes energy away, whatever the quest service sends.
        const int energy = std::max(0, energyValue->GetInt());
        const auto* crownValue = member("crown");
        // Crowns are optional, unlike energy: a missing or non-integer value counts as 0 and the
        // reward goes on.
        const int crown = (crownValue && crownValue->IsInt()) ? crownValue->GetInt() : 0;
        const auto* idValue = member("id");
        const std::string id = (idValue && idValue->IsString()) ? idValue->GetString() : std::string();

        WGame* game = WGame::getGame();
        WProduct* product = game->getProductManager()->getProduct("energy");
        if (product) product->apply(energy);
        if (crown > 0) game->getUser()->addCrownScore(crown);

        if (IWRewards* rewards = game->getRewards()) rewards->showDailyReward(product, energy, crown);

        WJSONMaker record;
        record.set("id", id);
        WStatistic::send("daily_quest_complete", record);
    });
}
