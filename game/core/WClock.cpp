/*
 * Answers time questions from the system clock, or from a replacement kept in one shared record
 * that set() swaps as a whole.
 */
#include "core/WClock.h"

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

int localHour(std::time_t t) {
    const Override& o = current();
    if (o.clock) {
        const std::time_t local = t + o.utcOffset;
        // The second modulo keeps times before 1970 in range: t = 1800 with an offset of -7200
        // gives -5400, then 81000, hour 22.
        return static_cast<int>(((local % 86400) + 86400) % 86400 / 3600);
    }
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_hour;
}

void set(std::function<std::time_t()> clock, int utcOffset) { current() = Override{std::move(clock), utcOffset}; }

}  // namespace WClock
