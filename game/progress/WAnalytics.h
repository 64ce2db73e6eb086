#pragma once

#include <string>

class WJSONMaker;

// Analytics records as they leave the game: completed with the profile's figures of the moment and sent
// through the platform's statistic manager. With the values of the game in progress (core/WStatistic.h) by
// name, here because they read the profile.
namespace WStatistic {
// Adds "energy", "stars" and "lang" of the moment to an analytics record.
void fillJSON(WJSONMaker& record);
// Completes the record with fillJSON and sends it as event through the game's statistic manager, if any.
void send(const std::string& event, WJSONMaker& record);
}  // namespace WStatistic
