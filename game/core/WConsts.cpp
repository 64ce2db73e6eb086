/*
 * Holds the values behind the names that the header declares extern; that declaration gives these
 * constants external linkage, so the include has to stay. The strings and containers are built at
 * start-up, so a global in another source file must not read them while it is being initialised
 * itself. Several tables refer to each other by plain text, and the compiler does not notice when
 * one side changes.
 */
#include "core/WConsts.h"

namespace WConsts {

const float baseGameTime = 40.0f;
const float addWordTime = 5.0f;
const std::vector<float> timePerStars = {8.0f, 20.0f, 32.0f};
const int baseWordsToComplete = 10;
const int easyWordsCount = 2;
const int crownScorePerLevel = 10;
const int crownMaxScore = 600;
const float crownMinSize = 0.4f;
const int hintLetterCost = 5;
const int hintTimeCost = 25;
const float timeAttackGameTime = 30.0f;
const float timeAttackAddTime = 4.0f;
const float timeAttackHintResetTime = 5.0f;
const int maxItemsPerRow = 5;
const int maxLetters = 25;
const int showInterstitialCount = 3;
const int showInterstitialTime = 120;
const float onEnterDuration = 0.2f;
const int timeOffset = 1492000000;
const int avatarMaxSide = 512;

// The shape designResolutionFor starts from: 720 / 1280 = 0.5625.
const engine::Size baseResolution{720, 1280};
const engine::Color4B backgroundColor{222, 219, 204, 255};
const engine::Size episodeLevelMarkSize{90, 90};
const std::vector<int> rateLvlsCount = {5, 10, 25, 50};
const std::vector<int> dailyBonusEnergy = {4, 8, 10, 12, 14, 16, 20};
// A new language also needs its small letters in WLetterCase::toUpper; letters outside the ranges
// there come back unchanged, so a typed small letter would not match its capital.
const std::vector<std::string> availableLangs = {"en", "ru", "it", "fr", "de", "sv", "pt", "no", "es"};
const std::string defaultLanguage = "en";

const std::string SPLAY = "play";
const std::string SMAIN_GAME = "main_game";
const std::string SEPISODES = "episodes";
const std::string SEPISODE_LEVEL = "episode_level";
const std::string SSHOP = "shop";
const std::string STIME_ATTACK = "time_attack";

// WApplication::initGame registers the networks under these two ids, and
// WGame::getActiveSocialShare picks between the same texts.
const std::string SS_FACEBOOK = "FB";
const std::string SS_VK = "VK";
const std::string LEADER_TIME_ATTACK = "timeattack";
// Settings of the build: the game's own communities.
const std::string platformVkGroupId = ORVELLO_VK_JOIN_GROUP_ID;
// The macro comes from the build settings and has to expand to something a std::string can be made
// from, such as a quoted literal.
const std::string ourVkGroupId = ORVELLO_VK_GROUP_ID;
const std::string ourFBGroupId = ORVELLO_FB_PAGE_ID;

const std::string inappShowAds = "show_ads";
const std::string inappSupersonic = "supersonic";
const std::string inappFBInvite = "fb_invite";
const std::string inappVkInvite = "vk_invite";
const std::string inappVkJoin = "vk_join";
const std::string inappStarAds = "star_ads";

// The keys repeat the inapp ids above as literals, so an id has to change in both places. For
// example, show_ads grants 10 energy with a cooldown of 900 s (15 minutes), and supersonic is
// offered 86400 s (one day) after the first start.
const std::map<std::string, WInappInfo> inappsMap = {
    {"fb_invite", {"energy", 2, 0, 0}},       {"show_ads", {"energy", 10, 3, 900}}, {"star_ads", {"stars", 1, 3, 900}},
    {"supersonic", {"energy", 10, 4, 86400}}, {"vk_invite", {"energy", 2, 0, 0}},   {"vk_join", {"energy", 10, 1, 0}},
};

// Vectors of pairs keep the rows in display order, which a map would sort by widget name. The
// second text of each pair has to be a key of inappsMap.
const std::vector<std::pair<std::string, std::string>> shopGameIdToProduct = {
    {"INAPP_SUPERSONIC", "supersonic"}, {"INAPP_SHOW_ADS", "show_ads"}, {"INAPP_FB_INVITE", "fb_invite"},
    {"INAPP_VK_INVITE", "vk_invite"},   {"INAPP_VK_JOIN", "vk_join"},
};
const std::vector<std::pair<std::string, std::string>> shopDialogGameIdToProduct = {
    {"INAPP_SHOW_ADS", "show_ads"},   {"INAPP_SUPERSONIC", "supersonic"}, {"INAPP_FB_INVITE", "fb_invite"},
    {"INAPP_VK_INVITE", "vk_invite"}, {"INAPP_VK_JOIN", "vk_join"},
};
const std::map<std::string, std::string> starsGameIdToProduct = {{"STAR_ADS", "star_ads"}};

}  // namespace WConsts

namespace WSound {
// These are keys into the table WSoundManager::init fills, not file paths; a new name stays silent
// until it has an entry there.
const std::string mainTheme = "main";
const std::string click = "click";
const std::string correctAnswer = "correct_answer";
const std::string wrongAnswer = "wrong_answer";
const std::string clockTick = "tick";
const std::string timeUp = "time_up";
}  // namespace WSound

namespace WAchievementId {
const std::string NatureEpisode = "nature_episode";
const std::string AnimalEpisode = "animal_episode";
const std::string MusicEpisode = "music_episode";
const std::string SpaceEpisode = "space_episode";
const std::string ScienceEpisode = "science_episode";
const std::string HumanEpisode = "human_episode";
const std::string FoodEpisode = "food_episode";
const std::string Schoolboy = "schoolboy";
const std::string Student = "student";
const std::string Master = "master";
const std::string Professor = "professor";
const std::string Polymath = "polymath";
}  // namespace WAchievementId

namespace WAchievementEvent {
const std::string CompletedWords = "completed_words";
// Shares its name with WAchievementId::NatureEpisode but holds a different text, so the namespace
// decides which one is meant.
const std::string NatureEpisode = "e_nature";
const std::string AnimalEpisode = "e_animals";
const std::string MusicEpisode = "e_music";
const std::string SpaceEpisode = "e_space";
const std::string ScienceEpisode = "e_science";
const std::string HumanEpisode = "e_human";
const std::string FoodEpisode = "e_food";
// Copies the strings above, so it must stay below them: globals in one source file are initialised
// in the order they are written.
const std::vector<std::string> allEvents = {CompletedWords, NatureEpisode,  AnimalEpisode, MusicEpisode,
                                            SpaceEpisode,   ScienceEpisode, HumanEpisode,  FoodEpisode};
}  // namespace WAchievementEvent

namespace WDailyEvent {
// Differs from WAchievementEvent::CompletedWords, which is "completed_words"; the two cannot stand
// in for each other.
const std::string CompletedWords = "word_complete";
const std::string LevelPass = "level_pass";
}  // namespace WDailyEvent
