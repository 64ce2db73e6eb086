// Feeds arbitrary bytes as an episode's word list ("data.txt"), then deals the tiles of every word read,
// as a level would: no input crashes, reads out of bounds or runs away with memory.
#include "FuzzGame.h"

#include "data/WEpisode.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Game context;
    WEpisode episode;  // no database: the words stay out of the shared dictionary
    episode.parseWordList(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> langs;
    episode.getEpisodeLangs(langs);
    for (const std::string& lang : langs) {
        const auto* levels = episode.getLevels(lang);
        if (levels == nullptr) continue;
        for (const WEpisode::Level& level : *levels)
            for (const WEpisode::WWord& word : level) episode.generateLetters(word);
    }
    return 0;
}
