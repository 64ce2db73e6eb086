#pragma once

#include "engine/Ref.h"

#include <map>
#include <string>

class IWSocialShare;
class WAchievementsManager;
class WAdsManager;
class WDailyQuestsManager;
class WDataBase;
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
// and again, never re-created. The social shares are owned by the platform start-up that made them.
class WGame {
public:
    WGame();
    virtual ~WGame();
    WGame(const WGame&) = delete;
    WGame& operator=(const WGame&) = delete;

    // Deletes the game object held before, then keeps this one.
    static void setGame(WGame* game);
    static WGame* getGame() { return mGame; }

    void setSocialService(WSocialService* service);
    WSocialService* getSocialService() const { return mSocialService; }
    void setAdsManager(WAdsManager* manager);
    WAdsManager* getAdsManager() const { return mAdsManager; }
    void setStatisticManager(WStatisticManager* manager);
    WStatisticManager* getStatisticManager() const { return mStatisticManager; }
    // Set once, at start-up.
    void setDailyQuestsManager(WDailyQuestsManager* manager) { mDailyQuestsManager = manager; }
    WDailyQuestsManager* getDailyQuestsManager() const { return mDailyQuestsManager; }
    void setSocialShare(const std::string& id, IWSocialShare* share);
    IWSocialShare* getSocialShare(const std::string& id) const;
    // "VK" when the game language is Russian, "FB" otherwise; null when that one is not registered.
    IWSocialShare* getActiveSocialShare() const;

    WDataBase* getDataBase() const { return mDataBase; }
    WUser* getUser() const { return mUser; }
    WAchievementsManager* getAchievementsManager() const { return mAchievementsManager; }
    WProductManager* getProductManager() const { return mProductManager; }
    WTaskManager* getTaskManager() const { return mTaskManager; }
    WSoundManager* getSoundManager() const { return mSoundManager; }
    WTutorialManager* getTutorialManager() const { return mTutorialManager; }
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

    // Registers a screen under a name (one reference held); used by start-up and by tests.
    void registerScene(const std::string& name, WScene* scene);
    WScene* getScene(const std::string& name) const;

private:
    template <class T>
    void createAndRegister(const std::string& name);

    static WGame* mGame;

    WAchievementsManager* mAchievementsManager = nullptr;
    WDataBase* mDataBase = nullptr;
    std::map<std::string, engine::RefPtr<WScene>> mScenes;  // the screens, kept for the game's life
    WScene* mCurrentScene = nullptr;
    WUser* mUser = nullptr;
    std::string mLang;
    WProductManager* mProductManager = nullptr;
    WSocialService* mSocialService = nullptr;
    WAdsManager* mAdsManager = nullptr;
    WStatisticManager* mStatisticManager = nullptr;
    WTaskManager* mTaskManager = nullptr;
    WSoundManager* mSoundManager = nullptr;
    WTutorialManager* mTutorialManager = nullptr;
    WDailyQuestsManager* mDailyQuestsManager = nullptr;
    std::map<std::string, IWSocialShare*> mSocialShares;
};
