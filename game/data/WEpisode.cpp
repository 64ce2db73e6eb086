/*
 * Reads one episode's files into levels of words per language and deals out words and tiles for
 * play. load fills the tables, with parseWordList passing each word line to readWord and adding
 * accepted words to the database's dictionary as well. In play, suffleDifficult reorders a level
 * in place and getWord reads that order, so a shuffle between two getWord calls changes which word
 * an index gives. generateLetters then turns a word into its tiles. Level lookups in play go by
 * the current game language.
 */
#include "data/WEpisode.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WLocalization.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <utility>

namespace {

// Counts UTF-16 units rather than bytes, so a Cyrillic letter of two bytes counts as one. Text
// that is not valid UTF-8 counts as 0.
std::size_t length16(const std::string& utf8) { return WUtils::toU16String(utf8).size(); }

// A set made only of one letter can never start with another: stop after this many tries.
constexpr int kMaxSameLetterShuffles = 100;
// A set with another letter in it finds a good order almost at once; past this, put one first by hand
// rather than trust the generator forever.
constexpr int kMaxShuffles = 10000;

}  // namespace

// Levels are added to those already held, so load is meant to run once on a fresh object, as
// WDataBase::init does.
void WEpisode::load(const std::string& id) {
    mId = id;
    mPath = "data/episodes/" + id;
    if (mPath.back() != '/') mPath += '/';

    const engine::FileUtils& files = engine::FileUtils::instance();
    mInfo = WLocalization::loadLocalizateMap(mPath + "info.txt");
    const std::string words = files.getStringFromFile(mPath + "data.txt");

    parseWordList(words, mPath + "data.txt");
    if (mWords.empty()) engine::log("%sdata.txt: no levels in any language", mPath.c_str());

    const auto nameTable = WLocalization::loadLocalizateMap(mPath + "interface.txt");
    for (const std::string& lang : WConsts::availableLangs) {
        const auto name = nameTable.find(lang);
        // Each supported language gets an entry, with an empty name where the table has none.
        mInterface[lang]["EPISODE_NAME"] = name != nameTable.end() ? name->second : std::string();
    }
}

namespace {

// One word line: the word, then optionally its decoy count and decoy letters. Empty for a line with no
// word and for a word the board cannot play; what is wrong is logged with the line's place.
std::optional<WEpisode::WWord> readWord(const std::string& line, const std::string& source, int lineNumber) {
    std::istringstream tokens(line);
    WEpisode::WWord entry;
    if (!(tokens >> entry.word)) return std::nullopt;
    const std::size_t letters = WUtils::toU16String(entry.word).size();
    // The token itself is never empty here, so zero letters means that the conversion refused its
    // bytes.
    if (letters == 0) {
        engine::log("%s:%d: the word is not UTF-8; skipped", source.c_str(), lineNumber);
        return std::nullopt;
    }
    if (letters > static_cast<std::size_t>(WConsts::maxLetters)) {
        engine::log("%s:%d: the word has %zu letters, more than a board holds (%d); skipped", source.c_str(),
                    lineNumber, letters, WConsts::maxLetters);
        return std::nullopt;
    }
    std::string count;
    // Read as text and not as a number, so that a bad count can be quoted in the log and the decoy
    // letters after it are still read.
    if (tokens >> count) {
        entry.extraCount = WUtils::toInt(count);
        // toInt gives 0 both for a real zero and for no number; a count such as "0" or "-0" passes
        // silently and "abc" is logged.
        if (entry.extraCount == 0 && count.find_first_not_of("+-0") != std::string::npos)
            engine::log("%s:%d: the decoy count \"%s\" is not a number; no decoys", source.c_str(), lineNumber,
                        count.c_str());
        // Word and decoys share the board: if it held 12 letters, a word of 9 would leave room for
        // 3, and a count of 5 would become 3. A negative count passes and later adds no decoys.
        const int room = WConsts::maxLetters - static_cast<int>(letters);
        if (entry.extraCount > room) {
            engine::log("%s:%d: %d decoys do not fit on the board; %d kept", source.c_str(), lineNumber,
                        entry.extraCount, room);
            entry.extraCount = room;
        }
    }
    // With no third token this stays empty, which makes generateLetters draw the decoys from the
    // alphabet.
    tokens >> entry.extraLetters;
    if (!WUtils::isValidUtf8(entry.extraLetters)) {
        engine::log("%s:%d: the decoy letters are not UTF-8; taken from the alphabet", source.c_str(), lineNumber);
        entry.extraLetters.clear();
    }
    return entry;
}

}  // namespace

// The file's lines: "$" starts a language, "@" ends a level, any other line is a word of the level.
void WEpisode::parseWordList(const std::string& text, const std::string& source) {
    std::string lang;
    Level group;
    std::size_t start = 0;
    // Saved by an editor with a byte-order mark, the first "$" line would read as a word.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        engine::log("%s: starts with a byte-order mark; skipped", source.c_str());
        start = 3;
    }
    int lineNumber = 0;
    bool toldNoLanguage = false;
    while (start < text.size()) {
        ++lineNumber;
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Steps over the line feed; after a last line without one, start lies past the end and the
        // loop stops.
        start = end + 1;

        // Lines end with CR LF; a last line without its line break keeps all of its letters.
        if (!line.empty() && line.back() == '\r') line.pop_back();

        // The marker needs at least one character after it; a "$" alone is read as a word.
        if (line.size() >= 2 && line[0] == '$') {
            lang = line.substr(1);
            continue;
        }
        if (line.size() >= 2 && line[0] == '@') {
            // Markers with no words before them add nothing, so every stored level has at least
            // one word. getWord divides by the word count and relies on this.
            if (!group.empty()) {
                // The level goes to the language in force at its "@" line, so a level has to be
                // ended before the next "$" line.
                mWords[lang].push_back(std::move(group));
                group.clear();
            }
            continue;
        }

        std::optional<WWord> entry = readWord(line, source, lineNumber);
        if (!entry) continue;
        if (lang.empty() && !toldNoLanguage) {
            engine::log("%s:%d: words before the first \"$\" line are in no language's dictionary", source.c_str(),
                        lineNumber);
            toldNoLanguage = true;
        }
        // The dictionary takes the word before the next line moves the entry away and leaves its
        // word unspecified.
        if (mDataBase != nullptr) mDataBase->addWord(lang, entry->word);
        group.push_back(std::move(*entry));
    }
    // The last level counts even when the text ends without a closing "@".
    if (!group.empty()) mWords[lang].push_back(std::move(group));
}

std::string WEpisode::getInterfaceText(const std::string& lang, const std::string& key) const {
    // An empty language stands for the current game language.
    const auto table = mInterface.find(lang.empty() ? WUtils::gameLang() : lang);
    if (table == mInterface.end()) return {};
    const auto text = table->second.find(key);
    return text != table->second.end() ? text->second : std::string();
}

std::string WEpisode::getName(const std::string& lang) const { return getInterfaceText(lang, "EPISODE_NAME"); }

std::string WEpisode::getDesc(const std::string& lang) const { return getInterfaceText(lang, "EPISODE_DESC"); }

std::string WEpisode::getInfo(const std::string& key) const {
    const auto value = mInfo.find(key);
    return value != mInfo.end() ? value->second : std::string();
}

const std::vector<WEpisode::Level>* WEpisode::getLevels(const std::string& lang) const {
    const auto levels = mWords.find(lang);
    // A language with an empty list gives null just like an unknown one, so a non-null result has
    // at least one level.
    return levels != mWords.end() && !levels->second.empty() ? &levels->second : nullptr;
}

void WEpisode::getEpisodeLangs(std::vector<std::string>& out) const {
    out.clear();
    for (const auto& [lang, levels] : mWords) {
        if (!levels.empty()) out.push_back(lang);
    }
}

bool WEpisode::hasLang(const std::string& lang) const { return getLevels(lang) != nullptr; }

int WEpisode::getDifficultCount() const { return getDifficultCount(WUtils::gameLang()); }

int WEpisode::getDifficultCount(const std::string& lang) const {
    const auto* levels = getLevels(lang);
    return levels != nullptr ? static_cast<int>(levels->size()) : 0;
}

WEpisode::Level* WEpisode::findLevel(int level) {
    const auto levels = mWords.find(WUtils::gameLang());
    // The sign is checked before the cast, which would turn a negative level into a huge index.
    if (levels == mWords.end() || level < 0 || static_cast<std::size_t>(level) >= levels->second.size()) return nullptr;
    return &levels->second[static_cast<std::size_t>(level)];
}

void WEpisode::suffleDifficult(int level) {
    Level* words = findLevel(level);
    if (words == nullptr) return;
    WUtils::shuffle(*words);
    // Bring a shortest remaining word forward for each easy slot; only a strictly shorter one replaces
    // the word in the slot, so among equals the shuffled order decides.
    for (std::size_t i = 0; i < static_cast<std::size_t>(WConsts::easyWordsCount) && i < words->size(); ++i) {
        // Goes from the back. With lengths 5, 3, 4, 3 the last word swaps into slot 0, and the
        // other word of 3 letters, being no shorter, stays where it is.
        for (std::size_t k = words->size() - 1; k > i; --k) {
            if (length16((*words)[k].word) < length16((*words)[i].word)) std::swap((*words)[i], (*words)[k]);
        }
    }
}

WEpisode::WWord WEpisode::getWord(int level, int n) const {
    const auto levels = mWords.find(WUtils::gameLang());
    if (levels == mWords.end() || level < 0 || static_cast<std::size_t>(level) >= levels->second.size()) return {};
    const Level& words = levels->second[static_cast<std::size_t>(level)];
    // The index wraps round: in a level of 5 words, n 7 gives word 2. The cast keeps a negative n
    // within the list as well.
    return words[static_cast<unsigned>(n) % words.size()];
}

std::u16string WEpisode::generateLetters(const WWord& w) const {
    std::u16string letters = WUtils::toU16String(w.word);
    // The count may come from anywhere; a board holds only so many tiles.
    const std::int32_t decoys =
        std::min<std::int32_t>(w.extraCount, WConsts::maxLetters - static_cast<std::int32_t>(letters.size()));
    if (decoys > 0) {
        std::u16string pool = WUtils::toU16String(w.extraLetters);
        if (!pool.empty()) {
            // Dealing round the shuffled pool uses each of its letters once before any repeats:
            // "xyz" shuffled to "zxy" gives z, x, y, z, x for five decoys.
            WUtils::shuffle(pool);
            for (std::int32_t i = 0; i < decoys; ++i) letters += pool[static_cast<std::size_t>(i) % pool.size()];
        } else {
            const std::u16string alphabet = WUtils::getAlphabete(WUtils::gameLang());
            if (!alphabet.empty()) {
                // Each decoy is an independent draw, so letters may repeat or match those of the
                // word.
                for (std::int32_t i = 0; i < decoys; ++i)
                    letters += alphabet[static_cast<std::size_t>(lrand48()) % alphabet.size()];
            }
        }
    }
    if (letters.empty()) return letters;

    // Taken while the word still stands in order: this is its first letter, which the finished
    // tiles should not start with. The decoys are already in, so one of them may be the other
    // letter that makes this possible.
    const char16_t first = letters[0];
    const bool hasOther = letters.find_first_not_of(first) != std::u16string::npos;
    WUtils::shuffle(letters);
    // "aab" is shuffled again until b comes first. "aaa" stops after its 100 further tries and
    // keeps its a. Each shuffle draws from the shared generator, so changing a limit can change
    // what a seeded run does afterwards.
    for (int tries = 0; letters[0] == first; ++tries) {
        if (!hasOther && tries >= kMaxSameLetterShuffles) break;
        if (hasOther && tries >= kMaxShuffles) {
            std::swap(letters[0], letters[letters.find_first_not_of(first)]);
            break;
        }
        WUtils::shuffle(letters);
    }
    return letters;
}

int WEpisode::getCrownScore(int level) const {
    const auto crown = mInfo.find("crown");
    if (crown == mInfo.end()) return WConsts::crownScorePerLevel;
    const std::vector<std::string> pieces = WUtils::split(crown->second, ',');
    if (pieces.empty()) return WConsts::crownScorePerLevel;
    // Levels past the end of the list take its last value and negative ones its first: with
    // "100,200,300", level 5 gives 300. The check for an empty list above keeps size() - 1 from
    // wrapping round.
    const std::size_t index = std::min(static_cast<std::size_t>(std::max(level, 0)), pieces.size() - 1);
    return WUtils::toInt(pieces[index]);
}

int WEpisode::getCrownScore() const {
    int total = 0;
    // Adds up the levels of the current game language, so the total can differ between languages;
    // without levels it is 0.
    for (int level = 0, count = getDifficultCount(); level < count; ++level)
        total = WUtils::addSaturated(total, getCrownScore(level));
    return total;
}
