#pragma once

#include <string>

class WJSONMaker;

// What analytics records say about the game in progress; the play screens keep these up to date.
namespace WStatistic {
extern std::string episodeId;
extern int episodeDiff;
extern std::string currentWord;
extern int hintUsedCount;
extern int wrongWords;
extern bool showRate;

// Adds "energy", "stars" and "lang" of the moment to an analytics record.
void fillJSON(WJSONMaker& record);
// Completes the record with fillJSON and sends it as event through the game's statistic manager, if any.
void send(const std::string& event, WJSONMaker& record);
}  // namespace WStatistic
