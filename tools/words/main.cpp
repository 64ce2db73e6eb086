// orvello-words [--lang CODE] [--assets DIR]
//
// Reads words from standard input, one a line, in any case and with or without accents, and prints each
// with "yes" or "no": whether a full answer row holding it would be judged right in that language. The
// game starts headlessly from launch, as a player's would, and the rows are judged by its own rule; the
// words are only turned into tile letters here, by the language's tile rule.
#include "AssetRoot.h"
#include "Languages.h"
#include "contentgen/Catalog.h"
#include "contentgen/Tiles.h"
#include "core/WApplication.h"
#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "platform/desktop/WDesktopApp.h"
#include "play/WWordRound.h"

#include "engine/HeadlessDriver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include <unistd.h>

namespace {

int usage() {
    std::fprintf(stderr, "usage: orvello words [--lang CODE] [--assets DIR] < WORDS\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    engine::HeadlessDriver::Options options;
    options.assetRoot = findAssetRoot();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        if (arg == "--lang") {
            options.language = argv[++i];
        } else if (arg == "--assets") {
            options.assetRoot = argv[++i];
        } else {
            return usage();
        }
    }
    const contentgen::LanguageRule* rule = contentgen::findShippedLanguage(options.language);
    if (!isGameLanguage(options.language) || rule == nullptr) {
        std::fprintf(stderr, "orvello words: unknown language \"%s\"; the game's languages are %s\n",
                     options.language.c_str(), gameLanguages().c_str());
        return 2;
    }
    if (options.assetRoot.empty()) {
        std::fprintf(stderr, "orvello words: no asset root found next to the program; give one with --assets DIR\n");
        return 1;
    }
    // A fresh profile, so the device language chosen above is the one played.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("orvello-words-" + std::to_string(::getpid()));
    options.writablePath = data.string();

    int status = 0;
    {
        engine::HeadlessDriver driver(options);
        WDesktopApp app;
        if (!driver.launch(app)) {
            std::fprintf(stderr, "orvello words: the game did not start\n");
            status = 1;
        } else {
            // The splash screen's first frame loads the words.
            WGame* game = WGame::getGame();
            for (int frame = 0; frame < 10 && game->getLang().empty(); ++frame) driver.step();
            const WDataBase* db = game->getDataBase();
            if (game->getLang() != options.language || db->wordSetLang() != options.language) {
                std::fprintf(stderr, "orvello words: the game plays \"%s\", not \"%s\"\n", game->getLang().c_str(),
                             options.language.c_str());
                status = 1;
            } else {
                if (!db->wordSetError().empty()) {
                    std::fprintf(stderr, "orvello words: %s; only the game's own words count\n",
                                 db->wordSetError().c_str());
                }
                std::string line;
                while (std::getline(std::cin, line)) {
                    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
                        line.pop_back();
                    }
                    const auto start = line.find_first_not_of(" \t");
                    if (start == std::string::npos) continue;
                    line.erase(0, start);
                    const auto tiles = contentgen::typedToTiles(*rule, line);
                    const bool right = tiles && WWordRound::isRight(WUtils::toU16String(*tiles), u"");
                    std::printf("%s %s\n", line.c_str(), right ? "yes" : "no");
                }
            }
        }
    }
    std::error_code error;
    std::filesystem::remove_all(data, error);
    return status;
}
