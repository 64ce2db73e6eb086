/*
 * Readings go through one replaceable Override, where an empty clock function stands for the
 * system clock and time zone.
 */
#include "core/WClock.h"

#include <chrono>
#include <utility>

namespace WClock {

namespace {

struct Override {
    std::function<std::time_t()> clock;
    int utcOffset = 0;
};

Override& current() {
    static Override o;
    return o;
}

}  // namespace

std::time_t now() {
    const Override& o = current();
    return o.clock ? o.clock() : std::time(nullptr);
}

double untilNextSecond() {
    if (current().clock) return 1.0;
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    // At 12.25 s this gives 0.75; on an exact second it gives 1, not 0.
    return 1.0 - duration<double>(sinceEpoch - duration_cast<seconds>(sinceEpoch)).count();
}

int localHour(std::time_t t) {
    const Override& o = current();
    if (o.clock) {
        const std::time_t local = t + o.utcOffset;
        // Adding a day before the second remainder keeps times before 1970 in range: a local time
        // of -5400 becomes 81000, which is hour 22.
        return static_cast<int>(((local % 86400) + 86400) % 86400 / 3600);
    }
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_hour;
}

void set(std::function<std::time_t()> clock, int utcOffset) { current() = Override{std::move(clock), utcOffset}; }

}  // namespace WClock
