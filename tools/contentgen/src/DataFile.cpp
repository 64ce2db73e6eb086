#include "contentgen/DataFile.h"

namespace contentgen {

std::string writeDataFile(const std::vector<LanguageSection>& sections) {
    std::string out;
    for (const LanguageSection& section : sections) {
        out += "$";
        out += section.rule->code;
        out += "\r\n";
        for (const SourceLevel& level : section.source.levels) {
            for (const SourceWord& word : level.words) {
                out += word.tiles;
                if (word.decoys > 0) {
                    out += ' ';
                    out += std::to_string(word.decoys);
                    if (!word.poolTiles.empty()) {
                        out += ' ';
                        out += word.poolTiles;
                    }
                }
                out += "\r\n";
            }
            // The game's reader closes a level on any line of two or more characters starting with
            // "@"; a lone "@" would be read as a word.
            out += "@@\r\n";
        }
    }
    return out;
}

}  // namespace contentgen
