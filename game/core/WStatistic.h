#pragma once

#include <string>

// What analytics records say about the game in progress; the play screens keep these up to date.
namespace WStatistic {
extern std::string episodeId;
extern int episodeDiff;
extern std::string currentWord;
extern int hintUsedCount;
extern int wrongWords;
extern bool showRate;
// fillJSON and send, which read the profile, are in progress/WAnalytics.h.
}  // namespace WStatistic
