#pragma once

#include <ctime>
#include <functional>

// The game's one reading of the time of day: the game clock, the daily bonus, the interstitial pace and
// the reminders all ask here, so a test can set the time (and the player's time zone) instead of waiting
// for the wall clock or changing TZ.
namespace WClock {

// Seconds since 1970, UTC.
std::time_t now();

// Seconds from now until now() moves on by a second: what is left of the system clock's current second,
// or a whole second under a clock set by set().
double untilNextSecond();

// The hour of the day (0 to 23) at the player's place at time t.
int localHour(std::time_t t);

// Replaces the system clock: now() returns what `clock` gives, and the player's place is `utcOffset`
// seconds ahead of UTC. An empty function restores the system clock and time zone.
void set(std::function<std::time_t()> clock, int utcOffset = 0);

}  // namespace WClock
