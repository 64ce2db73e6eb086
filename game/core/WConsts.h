#pragma once

#include "engine/Color.h"
#include "engine/Math.h"

#include <map>
#include <string>
#include <vector>

// Tuning numbers and fixed names of the game. They never change while the game runs.
namespace WConsts {

extern const float baseGameTime;
extern const float addWordTime;
extern const std::vector<float> timePerStars;
extern const int baseWordsToComplete;
extern const int easyWordsCount;
extern const int crownScorePerLevel;
extern const int crownMaxScore;
extern const float crownMinSize;
extern const int hintLetterCost;
extern const int hintTimeCost;
extern const float timeAttackGameTime;
extern const float timeAttackAddTime;
extern const float timeAttackHintResetTime;
extern const int maxItemsPerRow;
// Tiles a board holds at most: a word's letters and its decoys together.
extern const int maxLetters;
extern const int showInterstitialCount;
extern const int showInterstitialTime;
extern const float onEnterDuration;
extern const int timeOffset;
// Pictures from the web (avatars) are scaled down to fit this many pixels a side.
extern const int avatarMaxSide;

extern const engine::Size baseResolution;
extern const engine::Color4B backgroundColor;
extern const engine::Size episodeLevelMarkSize;
extern const std::vector<int> rateLvlsCount;
extern const std::vector<int> dailyBonusEnergy;
extern const std::vector<std::string> availableLangs;
extern const std::string defaultLanguage;

// Scene names.
extern const std::string SPLAY;
extern const std::string SMAIN_GAME;
extern const std::string SEPISODES;
extern const std::string SEPISODE_LEVEL;
extern const std::string SSHOP;
extern const std::string STIME_ATTACK;

// Social networks, the leaderboard and the groups (the group ids are settings of the build).
extern const std::string SS_FACEBOOK;
extern const std::string SS_VK;
extern const std::string LEADER_TIME_ATTACK;
extern const std::string platformVkGroupId;
extern const std::string ourVkGroupId;
extern const std::string ourFBGroupId;

// Reward items.
extern const std::string inappShowAds;
extern const std::string inappSupersonic;
extern const std::string inappFBInvite;
extern const std::string inappVkInvite;
extern const std::string inappVkJoin;
extern const std::string inappStarAds;

// How a reward item is granted: the product, its default amount, when it is offered (0 always, 1 once,
// 3 after a cooldown, 4 from a time after the first start) and that time in seconds.
struct WInappInfo {
    std::string product;
    int amount;
    int kind;
    float duration;
};
extern const std::map<std::string, WInappInfo> inappsMap;

// Widget name of each reward row, in display order, and its item id.
extern const std::vector<std::pair<std::string, std::string>> shopGameIdToProduct;
extern const std::vector<std::pair<std::string, std::string>> shopDialogGameIdToProduct;
extern const std::map<std::string, std::string> starsGameIdToProduct;

}  // namespace WConsts

namespace WSound {
extern const std::string mainTheme;
extern const std::string click;
extern const std::string correctAnswer;
extern const std::string wrongAnswer;
extern const std::string clockTick;  // each of the clock's last five seconds
extern const std::string timeUp;     // the clock reaches zero
}  // namespace WSound

namespace WAchievementId {
extern const std::string NatureEpisode;
extern const std::string AnimalEpisode;
extern const std::string MusicEpisode;
extern const std::string SpaceEpisode;
extern const std::string ScienceEpisode;
extern const std::string HumanEpisode;
extern const std::string FoodEpisode;
extern const std::string Schoolboy;
extern const std::string Student;
extern const std::string Master;
extern const std::string Professor;
extern const std::string Polymath;
}  // namespace WAchievementId

namespace WAchievementEvent {
extern const std::string CompletedWords;
extern const std::string NatureEpisode;
extern const std::string AnimalEpisode;
extern const std::string MusicEpisode;
extern const std::string SpaceEpisode;
extern const std::string ScienceEpisode;
extern const std::string HumanEpisode;
extern const std::string FoodEpisode;
extern const std::vector<std::string> allEvents;
}  // namespace WAchievementEvent

namespace WDailyEvent {
extern const std::string CompletedWords;
extern const std::string LevelPass;
}  // namespace WDailyEvent
