/*
 * Defines the shared analytics values, starting empty, zero or false.
 */
#include "core/WStatistic.h"

namespace WStatistic {
std::string episodeId;
int episodeDiff = 0;
std::string currentWord;
int hintUsedCount = 0;
int wrongWords = 0;
bool showRate = false;
}  // namespace WStatistic
