#pragma once
// Readers the content checks share: a strict reader of the game's data.txt format, a strict reader
// of key-value JSON files, the shipped files' paths and a hunspell speller.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Hunspell;

namespace content {

std::string sourcePath(const std::string& relative);     // under the repository
std::string generatedPath(const std::string& relative);  // under contentgen's asset root
std::optional<std::string> readFile(const std::string& path);

struct DataWord {
    std::string word;
    int extraCount = 0;
    std::string pool;
    int line = 0;
};

struct DataLevel {
    int line = 0;  // line of the level's first word
    std::vector<DataWord> words;
};

struct DataFile {
    std::map<std::string, std::vector<DataLevel>> levels;  // by language code
    std::vector<std::string> errors;                       // "file:line: message"
};

// Reads data.txt the way the game does, and reports as errors everything the game would take
// silently but we never mean to write: lines without CR LF, words outside a "$" section, a lone
// "@", a language switch or end of file while a level is open, empty levels, malformed counts.
DataFile readDataStrict(const std::string& text, const std::string& fileName);

struct KeyValueFile {
    std::vector<std::pair<std::string, std::string>> members;  // in file order
    std::vector<std::string> errors;
    std::optional<std::string> get(const std::string& key) const;
};

// One JSON object whose members are all strings, each name once.
KeyValueFile readKeyValue(const std::string& text, const std::string& fileName);

class Speller {
public:
    explicit Speller(const std::string& dictionary);  // e.g. "en_US"
    ~Speller();
    Speller(const Speller&) = delete;
    Speller& operator=(const Speller&) = delete;
    bool loaded() const;
    bool accepts(const std::string& word) const;

private:
    std::unique_ptr<Hunspell> mHunspell;
    std::string mEncoding;  // the dictionary's, e.g. "UTF-8" or "ISO8859-1"
    bool mLoaded = false;
};

// Speller for a shipped language, loaded once per run.
const Speller& spellerFor(const std::string& dictionary);

}  // namespace content
