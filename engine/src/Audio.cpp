#include "engine/Audio.h"

namespace engine {

void Audio::playEffect(const std::string& path, bool, float, float, float) { mPlayed.push_back(path); }

void Audio::playBackgroundMusic(const std::string& path, bool) { mPlayed.push_back(path); }

void Audio::stopBackgroundMusic() {}

}  // namespace engine
