#pragma once

#include "engine/Ref.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {
class EventListenerCustom;
}

class IWRewards;
class IWSocialShare;
class WAchievementsManager;
class WAdsManager;
class WDailyQuestsManager;
class WDataBase;
class WEpisode;
class WProductManager;
class WScene;
class WSocialService;
class WSoundManager;
class WStatisticManager;
class WTaskManager;
class WTutorialManager;
class WUser;

// The one game object: it owns the data, the profile, the managers and the platform services, keeps every
// screen alive in a registry by name and switches between them.
//
// The registry holds one reference on each screen for the life of the game; screens are entered again
// and again, never re-created. Its code is in launch/, above every folder whose parts it creates.
class WGame {
public:
    WGame();
    virtual ~WGame();
    WGame(const WGame&) = delete;
    WGame& operator=(const WGame&) = delete;

    // Keeps this game object as the one, then lets the one held before go.
    static void setGame(std::unique_ptr<WGame> game);
    static WGame* getGame() { return mGame.get(); }

    // The platform's services, owned by the game from here on; a service given again replaces the old one.
    void setSocialService(std::unique_ptr<WSocialService> service);
    WSocialService* getSocialService() const { return mSocialService.get(); }
    void setAdsManager(std::unique_ptr<WAdsManager> manager);
    WAdsManager* getAdsManager() const { return mAdsManager.get(); }
    void setStatisticManager(std::unique_ptr<WStatisticManager> manager);
    WStatisticManager* getStatisticManager() const { return mStatisticManager.get(); }
    void setDailyQuestsManager(std::unique_ptr<WDailyQuestsManager> manager);
    WDailyQuestsManager* getDailyQuestsManager() const { return mDailyQuestsManager.get(); }
    // Registers the network under id (null takes it away).
    void setSocialShare(const std::string& id, std::unique_ptr<IWSocialShare> share);
    IWSocialShare* getSocialShare(const std::string& id) const;
    // "VK" when the game language is Russian, "FB" otherwise; null when that one is not registered.
    IWSocialShare* getActiveSocialShare() const;

    WDataBase* getDataBase() const { return mDataBase.get(); }
    WUser* getUser() const { return mUser.get(); }
    WAchievementsManager* getAchievementsManager() const { return mAchievementsManager.get(); }
    WProductManager* getProductManager() const { return mProductManager.get(); }
    WTaskManager* getTaskManager() const { return mTaskManager.get(); }
    WSoundManager* getSoundManager() const { return mSoundManager.get(); }
    WTutorialManager* getTutorialManager() const { return mTutorialManager.get(); }
    // What the platform's callbacks grant through (the shop).
    IWRewards* getRewards() const { return mRewards.get(); }
    WScene* getCurrentScene() const { return mCurrentScene; }

    std::string getLang() const { return mLang; }
    // Stores the choice in the profile and re-translates the current screen.
    void setLang(const std::string& code);

    // Initialises the services and attaches the game's callbacks to them.
    void init();
    // Loads the data and the profile and creates every screen but the splash; run by the splash screen.
    void loadAllScenes();
    // The splash screen, registered on first use, as the current scene.
    WScene* runGame();
    // Switches to a registered screen with the transition the keyword picks ("back", "cross", "fade",
    // anything else); returns the current scene afterwards.
    WScene* changeScene(const std::string& name, const std::string& kind);
    void update(float dt);
    // Going to the background: schedules a reminder for each of the following days.
    void onLostFocus();

    // Switches to the level game and sets it up for a level of an episode (by id); false when there is no
    // such episode or level in the game language.
    bool openLevel(const std::string& episodeId, int level);
    // Switches to the level map (transition as for changeScene) and builds it for the episode; false when
    // there is no episode or no level map screen.
    bool openEpisodeMap(WEpisode* episode, const std::string& kind);

    // True the first time a layout is found without a node of that name: the miss is logged once.
    bool isFirstMiss(const std::string& layout, const std::string& name);

    // Registers a screen under a name (one reference held); used by start-up and by tests.
    void registerScene(const std::string& name, WScene* scene);
    WScene* getScene(const std::string& name) const;

private:
    template <class T>
    void createAndRegister(const std::string& name);

    static std::unique_ptr<WGame> mGame;

    // Members go in the reverse of this order (the screens are let go first, in the destructor): the
    // profile and the data last, the tutorials, which reach for everything else, first.
    std::unique_ptr<WUser> mUser;
    std::unique_ptr<WDataBase> mDataBase;
    std::unique_ptr<WSoundManager> mSoundManager;
    std::unique_ptr<WTaskManager> mTaskManager;
    std::unique_ptr<WDailyQuestsManager> mDailyQuestsManager;
    std::unique_ptr<WStatisticManager> mStatisticManager;
    std::unique_ptr<WAdsManager> mAdsManager;
    std::unique_ptr<WSocialService> mSocialService;
    std::map<std::string, std::unique_ptr<IWSocialShare>> mSocialShares;
    std::unique_ptr<WProductManager> mProductManager;
    std::unique_ptr<WAchievementsManager> mAchievementsManager;
    std::unique_ptr<IWRewards> mRewards;
    std::unique_ptr<WTutorialManager> mTutorialManager;
    std::map<std::string, engine::RefPtr<WScene>> mScenes;  // the screens, kept for the game's life
    WScene* mCurrentScene = nullptr;
    std::string mLang;
    // What the profile tells the screens (WUserEvent): the currency counters and the failed-save message.
    engine::RefPtr<engine::EventListenerCustom> mUserListeners[3];
    std::set<std::pair<std::string, std::string>> mMisses;  // layout and node name of each logged miss
};
