#pragma once

#include <functional>
#include <string>

namespace engine {

// Writes one line to the engine's log (standard error unless a sink is set), printf style.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Routes log lines elsewhere (tests capture them); an empty sink restores standard error.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace engine
