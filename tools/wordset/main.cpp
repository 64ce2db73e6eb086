// wordsetc LANG OUT.words [filter options] LIST...
//
// Builds the word set of one shipped language from word lists, one word per line (a hunspell dictionary
// is expanded into such a list by unmunch first). A LIST written "latin1:PATH" is read as ISO-8859-1,
// otherwise as UTF-8. Every entry becomes its tile form by the language's rule of contentgen and is kept
// when WordFilter.h's rules take it. Prints how many entries were read, how many words were kept and how
// many offensive words were left out.

#include "WordFilter.h"
#include "contentgen/Catalog.h"
#include "data/WWordSet.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: wordsetc LANG OUT.words %s LIST...\n", wordset::kFilterUsage.data());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const contentgen::LanguageRule* rule = contentgen::findShippedLanguage(argv[1]);
    if (rule == nullptr) {
        std::fprintf(stderr, "wordsetc: \"%s\" is not a shipped language\n", argv[1]);
        return 2;
    }
    const std::string outPath = argv[2];
    wordset::FilterOptions options;
    std::vector<wordset::WordList> lists;
    std::string error;
    for (int i = 3; i < argc; ++i) {
        if (wordset::parseFilterOption(i, argc, argv, options, error)) continue;
        if (!error.empty()) break;
        lists.push_back(wordset::parseWordList(argv[i]));
    }
    if (!error.empty()) {
        std::fprintf(stderr, "wordsetc: %s\n", error.c_str());
        return usage();
    }
    if (lists.empty()) return usage();
    const auto filter = wordset::WordFilter::create(*rule, options, error);
    if (!filter) {
        std::fprintf(stderr, "wordsetc: %s\n", error.c_str());
        return 1;
    }

    std::vector<std::u16string> words;
    std::size_t entries = 0, leftOut = 0;
    for (const wordset::WordList& list : lists) {
        const bool ok = wordset::forEachEntry(list, [&](const std::string& entry) {
            ++entries;
            if (auto word = filter->accept(entry)) {
                words.push_back(std::move(*word));
            } else if (filter->isLeftOut(entry)) {
                ++leftOut;
            }
        });
        if (!ok) {
            std::fprintf(stderr, "wordsetc: cannot read %s\n", list.path.c_str());
            return 1;
        }
    }

    const auto bytes = WWordSet::encode(std::move(words), &error);
    if (!bytes) {
        std::fprintf(stderr, "wordsetc: %s: %s\n", std::string(rule->code).c_str(), error.c_str());
        return 1;
    }
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "wordsetc: cannot write %s\n", outPath.c_str());
        return 1;
    }
    const auto set = WWordSet::decode(bytes->data(), bytes->size());
    std::printf("wordsetc: %s: %zu entries read, %u words kept, %zu offensive entries left out, %zu bytes\n",
                std::string(rule->code).c_str(), entries, set ? set->wordCount() : 0u, leftOut, bytes->size());
    return 0;
}
