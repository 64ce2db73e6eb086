#pragma once

namespace engine {

// Priorities of the Android log.
enum LogPriority { LogVerbose = 2, LogDebug = 3, LogInfo = 4, LogWarn = 5, LogError = 6 };

// One line to the Android log under tag, printf style. Off Android the line goes to the engine's log as
// "D/tag: text", the way logcat prints it.
void androidLog(int priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace engine
