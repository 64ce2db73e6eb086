// contentgen SRC_WORDS_DIR OUT_ASSET_ROOT
//
// Reads the word sources SRC_WORDS_DIR/<episode>/<lang>.txt of every episode and shipped language
// and writes OUT_ASSET_ROOT/data/episodes/<episode>/data.txt in the game's format. Any fault in a
// source is reported as "file:line: message" and nothing is written.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "contentgen/Catalog.h"
#include "contentgen/DataFile.h"
#include "contentgen/WordSource.h"

namespace fs = std::filesystem;
using namespace contentgen;

namespace {

// An empty file still returns true with empty text, so the parser reports it as having no levels
// rather than this function as unreadable. When the file cannot be opened, text is left as it was.
bool readWhole(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: contentgen SRC_WORDS_DIR OUT_ASSET_ROOT\n";
        return 2;
    }
    const fs::path sourceRoot = argv[1];
    const fs::path assetRoot = argv[2];

    std::vector<std::string> errors;
    // Folders the catalog does not know would silently never reach the game.
    std::error_code ec;
    // With ec given, a missing source folder yields an empty range instead of an exception. The
    // loop body then never runs, and the test of ec after it reports the cause.
    for (const auto& entry : fs::directory_iterator(sourceRoot, ec)) {
        if (!entry.is_directory()) continue;
        bool known = false;
        for (const std::string_view id : episodeIds()) known = known || entry.path().filename() == id;
        if (!known) errors.push_back(entry.path().string() + ": not an episode of the game");
    }
    if (ec) {
        std::cerr << sourceRoot.string() << ": " << ec.message() << '\n';
        return 1;
    }

    std::vector<std::pair<fs::path, std::string>> outputs;
    for (const std::string_view id : episodeIds()) {
        std::vector<LanguageSection> sections;
        for (const LanguageRule& rule : shippedLanguages()) {
            const fs::path file = sourceRoot / std::string(id) / (std::string(rule.code) + ".txt");
            std::string text;
            if (!readWhole(file, text)) {
                errors.push_back(file.string() + ": cannot be read");
                continue;
            }
            // The section keeps the address of the rule, so the rule has to outlive the
            // writeDataFile call below.
            LanguageSection section{&rule, parseWordSource(text, rule, file.string())};
            // The errors must be copied out before the section is moved into sections on the next
            // line.
            errors.insert(errors.end(), section.source.errors.begin(), section.source.errors.end());
            sections.push_back(std::move(section));
        }
        // The texts are only collected here, even when errors exist. Writing waits until every
        // episode is parsed, so a fault in the last one leaves the files of the first untouched.
        outputs.emplace_back(assetRoot / "data" / "episodes" / std::string(id) / "data.txt", writeDataFile(sections));
    }

    if (!errors.empty()) {
        for (const std::string& error : errors) std::cerr << error << '\n';
        return 1;
    }
    for (const auto& [path, text] : outputs) {
        // The result in ec is not looked at: if the folder is missing, opening the file fails and
        // the test of out reports it.
        fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::cerr << path.string() << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}
