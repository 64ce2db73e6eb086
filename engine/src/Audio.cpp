#include "engine/Audio.h"

namespace engine {

void Audio::playEffect(const std::string& path, bool, float, float, float) { count(path); }

void Audio::playBackgroundMusic(const std::string& path, bool) { count(path); }

void Audio::stopBackgroundMusic() {}

int Audio::timesPlayed(const std::string& path) const {
    const auto it = mPlayed.find(path);
    return it == mPlayed.end() ? 0 : it->second;
}

void Audio::count(const std::string& path) {
    // A file played before is found without building a key, so a play allocates nothing once its file is known.
    const auto it = mPlayed.find(path);
    if (it != mPlayed.end())
        ++it->second;
    else
        mPlayed.emplace(path, 1);
}

}  // namespace engine
