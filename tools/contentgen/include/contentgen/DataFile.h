#pragma once
// The game's word list format, "data.txt": CR LF lines, a "$<lang>" line per language section,
// word lines "WORD [decoys [POOL]]" and a closing "@@" line after every level.

#include <string>
#include <vector>

#include "contentgen/Catalog.h"
#include "contentgen/WordSource.h"

namespace contentgen {

struct LanguageSection {
    const LanguageRule* rule = nullptr;
    WordSource source;
};

std::string writeDataFile(const std::vector<LanguageSection>& sections);

}  // namespace contentgen
