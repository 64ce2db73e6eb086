#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class WDataBase;

// One themed episode (or the time-attack list): per language an ordered list of levels, each a list of
// words; the display names; the facts of "info.txt".
//
// Queries without a language use the game language of the moment. Levels keep file order except for the
// reordering of a level when a game on it starts (suffleDifficult).
class WEpisode {
public:
    // One word to ask and how to dress it with decoy letters.
    struct WWord {
        std::string word;
        // Decoy letters added to the word's own; 0 or less: none.
        std::int32_t extraCount = 0;
        // Where the decoys come from; empty: the language's alphabet.
        std::string extraLetters;
    };
    using Level = std::vector<WWord>;

    // Words read go into the dictionary of this database (none when null).
    explicit WEpisode(WDataBase* dataBase = nullptr) : mDataBase(dataBase) {}

    // Reads "info.txt", "data.txt" and "interface.txt" of "data/episodes/<id>/".
    void load(const std::string& id);
    // Adds the levels of a word list ("data.txt" syntax) to the episode and its words to the dictionary.
    // Lines the board cannot play are logged with source and their line number: a word that is not UTF-8
    // or has more letters than a board holds is skipped, a decoy count that is not a number reads 0, and
    // one that would overfill the board is cut to what fits.
    void parseWordList(const std::string& text, const std::string& source = "data.txt");

    const std::string& getId() const { return mId; }
    const std::string& getPath() const { return mPath; }
    // Empty lang: the game language. Empty text when there is no name.
    std::string getName(const std::string& lang) const;
    std::string getDesc(const std::string& lang) const;
    std::string getInfo(const std::string& key) const;

    // Every language with at least one level, in ascending order of the code.
    void getEpisodeLangs(std::vector<std::string>& out) const;
    bool hasLang(const std::string& lang) const;
    int getDifficultCount() const;
    int getDifficultCount(const std::string& lang) const;

    // Shuffles a level of the game language and puts its two shortest words first.
    void suffleDifficult(int level);
    // Word n (modulo the level's size) of a level of the game language; an empty word when there is none.
    WWord getWord(int level, int n) const;
    // The word's letters and its decoys, shuffled so that the first tile is not the word's first letter.
    std::u16string generateLetters(const WWord& w) const;
    // Crowns for winning a level, from the "crown" list of "info.txt" (10 when there is none).
    int getCrownScore(int level) const;
    // Sum over the levels of the game language.
    int getCrownScore() const;

    // The levels of one language; null when it has none.
    const std::vector<Level>* getLevels(const std::string& lang) const;

private:
    std::string getInterfaceText(const std::string& lang, const std::string& key) const;
    Level* findLevel(int level);

    WDataBase* mDataBase = nullptr;
    std::string mId;
    std::string mPath;
    std::map<std::string, std::vector<Level>> mWords;
    std::map<std::string, std::unordered_map<std::string, std::string>> mInterface;
    std::unordered_map<std::string, std::string> mInfo;
};
