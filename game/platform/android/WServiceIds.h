#pragma once

#include <string>

// The phone game service's own identifiers of the game's achievements, leaderboard and quest events, set
// per build (see ServiceIds.cmake). A name outside a table gives empty text.
namespace WServiceIds {

std::string achievement(const std::string& achievementId);
std::string questEvent(const std::string& dailyEvent);
// The "timeattack" leaderboard.
const std::string& timeAttackLeaderboard();

}  // namespace WServiceIds
