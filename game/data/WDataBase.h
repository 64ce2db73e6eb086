#pragma once

#include "data/WLocalization.h"
#include "data/WWordSet.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class WEpisode;

// All word content, loaded once at start-up: the ten themed episodes in their fixed order, the
// time-attack list, the localization tables of every language and, per language, a dictionary of every
// word that any list holds (any of them counts as a right answer).
class WDataBase {
public:
    WDataBase() = default;
    virtual ~WDataBase();
    WDataBase(const WDataBase&) = delete;
    WDataBase& operator=(const WDataBase&) = delete;

    // Loads the localization tables, the episodes and the time-attack list (again, when called twice).
    void init();

    int getEpisodeCount() const { return static_cast<int>(mEpisodes.size()); }
    // Null outside 0 .. getEpisodeCount() - 1.
    WEpisode* getEpisode(int index) const;
    WEpisode* getTimeAttackEpisode() const { return mTimeAttackEpisode; }

    // Whether the word (UTF-8, exactly as written) is in the dictionary of the game language or in its word set.
    bool hasWord(const std::string& word) const;
    // The same for lang; its word set counts only while it is the one loaded.
    bool hasWord(const std::string& word, const std::string& lang) const;
    // Called by the episodes while they read their word lists.
    void addWord(const std::string& lang, const std::string& word);

    // Makes "dictionary/<lang>.words" the word set that hasWord consults, in place of the one before; nothing is
    // read when that language's set is already loaded. A missing or broken file leaves no set (the game's own
    // words still count), logs one line and is told by wordSetError().
    void loadWordSet(const std::string& lang);
    // A set that loadWordSet had fetched (a browser page's) has arrived, or could not be had: it is loaded
    // when its language is still the one asked for.
    void onWordSetFetched(const std::string& lang);
    const std::string& wordSetLang() const { return mWordSetLang; }
    const WWordSet* wordSet() const { return mWordSet ? &*mWordSet : nullptr; }
    // Why the last loadWordSet found no set; empty after a good load.
    const std::string& wordSetError() const { return mWordSetError; }
    static std::string wordSetPath(const std::string& lang) { return "dictionary/" + lang + ".words"; }

    // Reads "localization/<lang>.txt" of every supported language.
    void loadLocalization();
    // The text of key in the game language's table; the English text only where that table had the key as
    // something other than a text.
    std::string localizate(const std::string& key) const;

    // The episode ids in index order.
    static const std::vector<std::string>& episodeIds();

private:
    void clearEpisodes();

    std::vector<WEpisode*> mEpisodes;
    WEpisode* mTimeAttackEpisode = nullptr;
    std::map<std::string, std::unordered_map<std::string, std::string>> mLocalization;
    std::map<std::string, WLocalization::Names> mNotTexts;  // by language: keys whose value was not a text
    std::map<std::string, std::unordered_set<std::string>> mDictionary;
    // Every real word of one language, for the language being played only: a set is large.
    std::optional<WWordSet> mWordSet;
    std::string mWordSetLang;
    std::string mWordSetError;
    std::unordered_set<std::string> mFetchedSets;  // languages whose set was looked for, fetched where it was missing
};

namespace WUtils {
// The current game language's "ALPHABET" text; the argument is not used. With the utilities by name, here
// because it reads the localization tables.
std::u16string getAlphabete(const std::string& language);
}  // namespace WUtils
