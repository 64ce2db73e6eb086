/*
 * Writes a printf-style message to the Android log or, on other platforms, to the engine's log
 * with a priority letter and the tag in front.
 */
#include "engine/AndroidLog.h"

#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {

void androidLog(int priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
#ifdef __ANDROID__
    __android_log_vprint(priority, tag, format, args);
#else
    char text[4096];
    std::vsnprintf(text, sizeof text, format, args);
    static constexpr char kLetters[] = "??VDIWEF";
    // Priority 4 selects I, and values outside 2 to 7 give a question mark.
    const char letter = (priority >= 2 && priority <= 7) ? kLetters[priority] : '?';
    log("%c/%s: %s", letter, tag, text);
#endif
    va_end(args);
}

}  // namespace engine
