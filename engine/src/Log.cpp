/*
 * Formats a message and passes it to the installed sink, or to stderr if there is none, one
 * message at a time across threads.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

std::mutex gLogLock;
std::function<void(const std::string&)> gSink;

}  // namespace

void log(const char* format, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(gLogLock);
    // The sink runs with the lock held, so it must not call log() or setLogSink() itself.
    if (gSink)
        gSink(buffer);
    else
        std::fprintf(stderr, "%s\n", buffer);
}

void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(gLogLock);
    gSink = std::move(sink);
}

}  // namespace engine
