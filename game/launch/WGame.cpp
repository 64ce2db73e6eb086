/*
 * Holds the one running game and ties its managers, optional services and screens together. The
 * game is put in place and given its services, then init() starts those services and runGame()
 * supplies the splash screen. loadAllScenes() then loads data and profile, settles the language,
 * schedules update() and registers the other screens, which changeScene() can show from then on.
 * Services may be absent, so their uses are guarded by null checks. When focus is lost, the coming
 * days' reminders are handed to the social service.
 */
#include "core/WGame.h"

#include "core/WClock.h"
#include "core/WConsts.h"
#include "core/WSoundManager.h"
#include "core/WTaskManager.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "menus/WEpisodeLevel.h"
#include "menus/WEpisodeSelection.h"
#include "menus/WPlayScene.h"
#include "menus/WShopScene.h"
#include "play/WGameScene.h"
#include "play/WTimeAttack.h"
#include "progress/WAchievementsManager.h"
#include "progress/WProduct.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WDialog.h"
#include "screens/WScene.h"
#include "screens/WSplashScene.h"
#include "screens/WTransitionCrossFade.h"
#include "screens/WTutorialManager.h"
#include "services/WCallbacks.h"
#include "services/WServices.h"
#include "shop/WShop.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scheduler.h"
#include "engine/Transition.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>

std::unique_ptr<WGame> WGame::mGame;

// The sound manager gets functions instead of values, so it reads the options from the profile
// whenever it asks. The two save listeners reach the game through getGame(), so they need an
// installed game by the time their events arrive.
WGame::WGame()
    : mUser(std::make_unique<WUser>()),
      mDataBase(std::make_unique<WDataBase>()),
      mSoundManager(std::make_unique<WSoundManager>([this] { return mUser->getBoolData(WSave::OptionsSound); },
                                                    [this] { return mUser->getBoolData(WSave::OptionsMusic); })),
      mTaskManager(std::make_unique<WTaskManager>()),
      mProductManager(std::make_unique<WProductManager>()),
      mAchievementsManager(std::make_unique<WAchievementsManager>()),
      mRewards(WShop::makeRewards()),
      mTutorialManager(std::make_unique<WTutorialManager>()) {
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    mUserListeners[0] = events->addCustomEventListener(WUserEvent::CurrencyChanged, [](engine::EventCustom* event) {
        // The event has to carry a pointer to a bool; it is read here without a null check.
        WScene::updateUserCurrency(*static_cast<const bool*>(event->getUserData()));
    });
    mUserListeners[1] = events->addCustomEventListener(WUserEvent::SaveFailed, [](engine::EventCustom*) {
        const WGame* game = WGame::getGame();
        // Free space is what a player can do something about; the other causes ask for other steps.
        const char* desc = "LOC_SAVE_FAILED_DESC";
        switch (game->getUser()->getSaveTrouble()) {
            case WUser::SaveTrouble::NotWritable: desc = "LOC_SAVE_DENIED_DESC"; break;
            case WUser::SaveTrouble::KeptUnread: desc = "LOC_SAVE_KEPT_DESC"; break;
            case WUser::SaveTrouble::None:
            case WUser::SaveTrouble::NoSpace: break;
        }
        // Running out of space and having no stated trouble both keep the general text chosen
        // above.
        const WDataBase* data = game->getDataBase();
        WDialog::showOkDialog(data->localizate("LOC_SAVE_FAILED_TITLE"), data->localizate(desc), nullptr);
    });
    mUserListeners[2] = events->addCustomEventListener(WUserEvent::KeptAside, [](engine::EventCustom*) {
        const WGame* game = WGame::getGame();
        const WUser* user = game->getUser();
        // The file's name says where it is: beside the save, in the game's own folder; the log has the path.
        const std::string name = std::filesystem::path(user->getKeptAside()).filename().string();
        const WDataBase* data = game->getDataBase();
        WDialog::showOkDialog(
            data->localizate("LOC_SAVE_BROKEN_TITLE"),
            WUtils::formatText(
                data->localizate(user->isKeptAsideWhole() ? "LOC_SAVE_BROKEN_DESC" : "LOC_SAVE_PARTIAL_DESC"), name),
            nullptr);
    });
}

// The scheduled update captures this, so it must be gone before the object is. It was registered
// with this as its key, which is what removes it here.
WGame::~WGame() {
    engine::Director* director = engine::Director::getInstance();
    for (auto& listener : mUserListeners) director->getEventDispatcher()->removeEventListener(listener.get());
    director->getScheduler()->unscheduleUpdate(this);
    mScenes.clear();  // first, while the services the screens know of are still there
}

// Passing null ends the game: mGame is then already null while the old game's destructor runs.
void WGame::setGame(std::unique_ptr<WGame> game) {
    // The old one goes after the new one is in place, so that what it lets go sees the new game.
    std::unique_ptr<WGame> old = std::move(mGame);
    mGame = std::move(game);
}

void WGame::setSocialService(std::unique_ptr<WSocialService> service) { mSocialService = std::move(service); }
void WGame::setAdsManager(std::unique_ptr<WAdsManager> manager) { mAdsManager = std::move(manager); }
void WGame::setStatisticManager(std::unique_ptr<WStatisticManager> manager) { mStatisticManager = std::move(manager); }
void WGame::setDailyQuestsManager(std::unique_ptr<WDailyQuestsManager> manager) {
    mDailyQuestsManager = std::move(manager);
}

// A null share removes the entry. Otherwise the new share replaces and destroys the one stored
// under the same id, so a pointer got earlier from getSocialShare() must not be kept across this
// call.
void WGame::setSocialShare(const std::string& id, std::unique_ptr<IWSocialShare> share) {
    if (share == nullptr) {
        mSocialShares.erase(id);
        return;
    }
    share->setId(id);
    mSocialShares[id] = std::move(share);
}

IWSocialShare* WGame::getSocialShare(const std::string& id) const {
    auto it = mSocialShares.find(id);
    return it == mSocialShares.end() ? nullptr : it->second.get();
}

// Null when no share is registered for the network that goes with the language.
IWSocialShare* WGame::getActiveSocialShare() const {
    return getSocialShare(mLang == "ru" ? WConsts::SS_VK : WConsts::SS_FACEBOOK);
}

// The language and its word set are in place before the current scene is told, so texts it looks
// up while refreshing come out in the new language. Before the first scene runs, just the data and
// the profile change.
void WGame::setLang(const std::string& code) {
    mLang = code;
    mDataBase->loadWordSet(code);
    mUser->setStringData(WSave::OptionsLang, code);
    if (mCurrentScene) {
        WScene::applyLocalization(mCurrentScene);
        mCurrentScene->onLocalizationChanged();
    }
}

// Needs the services attached beforehand: one set later is neither initialised nor given its
// callback here.
void WGame::init() {
    if (mStatisticManager) mStatisticManager->init();
    mProductManager->init();
    if (mSocialService) {
        mSocialService->init();
        mSocialService->clearAllNotifications();
    }
    if (mAdsManager) {
        mAdsManager->init();
        mAdsManager->setCallback(std::make_unique<WAdsCallback>());
    }
    for (auto& [id, share] : mSocialShares) share->init();
    if (IWSocialShare* vk = getSocialShare(WConsts::SS_VK)) vk->setCallback(std::make_unique<WVKCallback>());
    if (IWSocialShare* fb = getSocialShare(WConsts::SS_FACEBOOK)) fb->setCallback(std::make_unique<WFBCallback>());
    if (mDailyQuestsManager) {
        mDailyQuestsManager->init();
        mDailyQuestsManager->setCallback(std::make_unique<WDailyQuestsCallback>());
    }
}

// True the first time a pair is seen and false from then on, since emplace reports whether it
// added the pair. The same name in another layout counts as a new miss.
bool WGame::isFirstMiss(const std::string& layout, const std::string& name) {
    return mMisses.emplace(layout, name).second;
}

// The first scene under a name stays; a null scene or a second one with that name is ignored. The
// scene takes the key as its own name, which changeScene() compares to tell whether it is already
// showing.
void WGame::registerScene(const std::string& name, WScene* scene) {
    if (scene == nullptr || mScenes.count(name)) return;
    scene->setName(name);
    mScenes[name] = scene;
}

WScene* WGame::getScene(const std::string& name) const {
    auto it = mScenes.find(name);
    return it == mScenes.end() ? nullptr : it->second.get();
}

// The order matters: the saved language can be read once the profile is loaded, and the screens
// are created last, when data, profile and language are ready.
void WGame::loadAllScenes() {
    srand48(WClock::now());  // a clock set by a test or a developer option gives the same game every run
    mDataBase->init();
    mUser->init();
    mAchievementsManager->init();

    // A saved language comes first, then the device's; one that is not in availableLangs gives way
    // to the default. The result is not written to the profile here, so without a saved choice the
    // device's language is asked again at the next start.
    std::string lang = mUser->getStringData(WSave::OptionsLang);
    if (lang.empty()) {
        engine::Application* app = engine::Application::getInstance();
        lang = app ? app->getCurrentLanguageCode() : std::string();
    }
    const auto& langs = WConsts::availableLangs;
    mLang = std::find(langs.begin(), langs.end(), lang) != langs.end() ? lang : WConsts::defaultLanguage;
    mDataBase->loadWordSet(mLang);

    mSoundManager->init();
    if (mSocialService) mSocialService->signIn();
    // It follows what the frame brought (a task queued, a profile changed) and asks for no frames itself: a
    // queued task asks for one, and a tutorial counting down its tap delay asks for each.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(
        this, 0, false, [this](float dt) { update(dt); }, engine::Scheduler::Pace::Lazy);

    // In this order: "play", "main_game", "episodes", "episode_level", "shop", "time_attack"; each screen
    // is added here as it is built.
    createAndRegister<WPlayScene>(WConsts::SPLAY);
    createAndRegister<WGameScene>(WConsts::SMAIN_GAME);
    createAndRegister<WEpisodeSelection>(WConsts::SEPISODES);
    createAndRegister<WEpisodeLevel>(WConsts::SEPISODE_LEVEL);
    createAndRegister<WShopScene>(WConsts::SSHOP);
    createAndRegister<WTimeAttack>(WConsts::STIME_ATTACK);
}

// changeScene() returns the current scene when the name is unknown, so the cast is what tells
// whether the map really opened. If the map is already showing, there is no transition and it just
// takes the new episode.
bool WGame::openEpisodeMap(WEpisode* episode, const std::string& kind) {
    if (episode == nullptr) return false;
    auto* map = dynamic_cast<WEpisodeLevel*>(changeScene(WConsts::SEPISODE_LEVEL, kind));
    if (map == nullptr) return false;
    map->initWithEpisode(episode);
    return true;
}

bool WGame::openLevel(const std::string& episodeId, int level) {
    for (int i = 0; i < mDataBase->getEpisodeCount(); ++i) {
        WEpisode* episode = mDataBase->getEpisode(i);
        if (episode->getId() != episodeId) continue;
        // Checked before the scene changes, so a bad level leaves the player where they are.
        // Levels count from 0 in the game language: with 20 levels, 19 is the last accepted.
        if (level < 0 || level >= episode->getDifficultCount()) return false;
        auto* scene = dynamic_cast<WGameScene*>(changeScene(WConsts::SMAIN_GAME, "fade"));
        if (scene == nullptr) return false;
        scene->setEpisode(episode, level);
        return true;
    }
    return false;
}

template <class T>
void WGame::createAndRegister(const std::string& name) {
    // The check comes before creation, so a repeated call builds no second screen and keeps the
    // registered one.
    if (mScenes.count(name) == 0) registerScene(name, WScene::createScene<T>());
}

// Makes the splash screen current but does not show it; the caller hands the returned scene to the
// director.
WScene* WGame::runGame() {
    if (mScenes.count("SPLASH") == 0) registerScene("SPLASH", WScene::createScene<WSplashScene>());
    mCurrentScene = getScene("SPLASH");
    return mCurrentScene;
}

// Returns the scene that is current afterwards, which for an unknown name is the old one.
// mCurrentScene changes at once, before the transition has played, so a second request for the
// same scene during it does nothing. A kind not listed below slides in from the right.
WScene* WGame::changeScene(const std::string& name, const std::string& kind) {
    if (mCurrentScene && mCurrentScene->getName() == name) return mCurrentScene;
    WScene* scene = getScene(name);
    if (scene == nullptr) return mCurrentScene;
    mCurrentScene = scene;
    const float d = WConsts::onEnterDuration;
    engine::Scene* transition = nullptr;
    if (kind == "back")
        transition = engine::TransitionSlideInL::create(d, scene);
    else if (kind == "cross")
        transition = WTransitionCrossFade::create(d, scene);
    else if (kind == "fade")
        transition = engine::TransitionFade::create(2 * d, scene, {255, 255, 255});
    else
        transition = engine::TransitionSlideInR::create(d, scene);
    engine::Director::getInstance()->replaceScene(transition ? transition : scene);
    return mCurrentScene;
}

// Queued tasks run first, so what they change is seen by the achievements and the profile in the
// same pass.
void WGame::update(float dt) {
    mTaskManager->runSyncTasks();
    mTutorialManager->update(dt);
    if (mTutorialManager->isCounting()) engine::Director::getInstance()->getScheduler()->requestFrame();
    mAchievementsManager->update();
    mUser->update();
}

namespace {

// The reminders of the days to come, a day each in this order: four plain ones and five teasers, each
// with the letters of a word of some level, shuffled; then one for an episode the player is two stars or
// fewer from opening and one for the crowns of the last session, each put near the front.
std::vector<std::string> reminderTexts(WDataBase& data, WUser& user) {
    std::vector<std::string> texts;
    for (int i = 1; i <= 4; ++i) texts.push_back(data.localizate("NOTIFY" + std::to_string(i)));

    const std::string teaser = data.localizate("NOTIFY5");
    const int episodes = data.getEpisodeCount();
    // Without episodes there are no teasers, which also keeps the modulo from dividing by zero.
    // The list then has four texts instead of nine, before the two special ones.
    for (int n = 0; n < 5 && episodes > 0; ++n) {
        WEpisode* episode = data.getEpisode(static_cast<int>(lrand48() % episodes));
        const int levels = episode->getDifficultCount();
        const int level = levels > 0 ? static_cast<int>(lrand48() % levels) : 0;
        // The number may exceed the level's size, as getWord() wraps it around; an episode without
        // levels gives an empty word.
        const WEpisode::WWord word = episode->getWord(level, static_cast<int>(lrand48() % 100));
        const std::string letters = WUtils::toU8String(episode->generateLetters(word));
        texts.push_back(WUtils::formatText(teaser, letters));
    }
    // Shuffled before the special reminders go in, so those keep their places near the front.
    WUtils::shuffle(texts);

    const int stars = user.getIntData(WSave::StarsCount);
    for (int i = 0; i < episodes; ++i) {
        WEpisode* episode = data.getEpisode(i);
        const WEpisodeSave* save = user.getEpisodeSave(episode);
        const int price = WUtils::toInt(episode->getInfo("price"));
        // With a price of 10, a locked episode qualifies at 8 or 9 stars, but not at 7 or at 10.
        // The first match ends the search, so at most one such reminder is added.
        if (save && save->locked && stars < price && price - stars <= 2) {
            const std::string text = WUtils::formatText(data.localizate("NOTIFY6"), episode->getName(""));
            // Positions 0 to 3 exist in any case, since the four plain texts are there even
            // without episodes.
            texts.insert(texts.begin() + static_cast<long>(lrand48() % 4), text);
            break;
        }
    }
    const int crowns = user.getIntData(WSave::CrownScoreLastSession);
    if (crowns > 10) {
        const std::string text = WUtils::formatText(data.localizate("NOTIFY7"), std::to_string(crowns));
        // Goes in first or second place, which may push the episode reminder one day later.
        texts.insert(texts.begin() + static_cast<long>(lrand48() % 2), text);
    }
    return texts;
}

}  // namespace

void WGame::onLostFocus() {
    // Done before the option is checked, so it also happens when the player has reminders turned
    // off.
    if (mSocialService) mSocialService->clearAllNotifications();
    if (!mUser->getBoolData(WSave::OptionsNotification)) return;
    const std::vector<std::string> texts = reminderTexts(*mDataBase, *mUser);
    // Each at the same time of day as now, or half a day later when now is a time to sleep.
    const int hour = WClock::localHour(WClock::now());
    // Leaving at 23:00 puts the first reminder 86400 + 43200 seconds ahead, at 11:00 a day and a
    // half later. The hours from 23 to 9 all land between 11 and 21 this way.
    const int offset = (hour >= 10 && hour <= 22) ? 0 : 43200;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Delays count from now: the first text comes after one day, the ninth after nine, plus
        // the offset.
        if (mSocialService) mSocialService->notify(static_cast<int>(i + 1) * 86400 + offset, texts[i]);
    }
}
