/*
 * Builds the word content from asset files and answers lookups of words and texts. init loads the
 * localization tables and then the episodes, each of which gets this object and hands its words
 * back through addWord. hasWord checks two sources, that dictionary and the large word set of one
 * language, which loadWordSet swaps and which may arrive later through onWordSetFetched.
 * mWordSetLang, mWordSet and mWordSetError belong together: they tell which language is wanted and
 * whether its set is loaded, failed or awaited.
 */
#include "data/WDataBase.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "data/WEpisode.h"
#include "data/WLocalization.h"

#include "engine/Application.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

WDataBase::~WDataBase() { clearEpisodes(); }

const std::vector<std::string>& WDataBase::episodeIds() {
    // The order is what an episode index means in getEpisode, so moving an entry changes which
    // episode an index gives.
    static const std::vector<std::string> ids = {"e_nature", "e_animals", "e_food", "e_human", "e_science",
                                                 "e_music",  "e_space",   "e_city", "e_sport", "e_it"};
    return ids;
}

// The episodes are owned through plain pointers. Emptying the list and nulling the time-attack
// pointer lets init and the destructor both call this without deleting anything twice.
void WDataBase::clearEpisodes() {
    for (WEpisode* episode : mEpisodes) delete episode;
    mEpisodes.clear();
    delete mTimeAttackEpisode;
    mTimeAttackEpisode = nullptr;
}

void WDataBase::init() {
    // Emptied before the episodes load, because their loading fills it again; clearing later would
    // lose their words.
    mDictionary.clear();
    clearEpisodes();
    loadLocalization();
    for (const std::string& id : episodeIds()) {
        auto* episode = new WEpisode(this);
        episode->load(id);
        mEpisodes.push_back(episode);
    }
    mTimeAttackEpisode = new WEpisode(this);
    mTimeAttackEpisode->load("time_attack");
}

WEpisode* WDataBase::getEpisode(int index) const {
    if (index < 0 || index >= getEpisodeCount()) return nullptr;
    return mEpisodes[static_cast<std::size_t>(index)];
}

bool WDataBase::hasWord(const std::string& word) const { return hasWord(word, WUtils::gameLang()); }

bool WDataBase::hasWord(const std::string& word, const std::string& lang) const {
    const auto words = mDictionary.find(lang);
    if (words != mDictionary.end() && words->second.count(word) != 0) return true;
    // The set counts only for its own language, so asking about another one while it is loaded
    // uses the dictionary alone.
    return mWordSet && lang == mWordSetLang && mWordSet->contains(word);
}

void WDataBase::loadWordSet(const std::string& lang) {
    // A set that failed or is on its way has an error text, so asking again for the same language
    // does nothing. After a change to another language and back, the load is tried again.
    if (lang == mWordSetLang && (mWordSet || !mWordSetError.empty())) return;
    mWordSet.reset();
    mWordSetLang = lang;
    mWordSetError.clear();
    const std::string path = wordSetPath(lang);
    // Where the sets are not packed with the game (a browser page), the one asked for is fetched the first
    // time; the game's own words count meanwhile, and after it when it cannot be had.
    if (mFetchedSets.insert(lang).second && !engine::FileUtils::instance().isFileExist(path)) {
        engine::Application* app = engine::Application::getInstance();
        // Holds the language and not this object, which may be gone when the file arrives; the
        // database is looked up afresh through the game. The outcome flag is not needed, as
        // loading the file shows whether it came.
        const auto arrived = [lang](bool) {
            if (const WGame* game = WGame::getGame(); game != nullptr && game->getDataBase() != nullptr)
                game->getDataBase()->onWordSetFetched(lang);
        };
        if (app != nullptr && app->fetchAsset(path, arrived)) {
            mWordSetError = path + ": on its way";
            return;
        }
    }
    mWordSet = WWordSet::load(path, &mWordSetError);
    if (!mWordSet) engine::log("word set: %s", mWordSetError.c_str());
}

void WDataBase::onWordSetFetched(const std::string& lang) {
    if (lang != mWordSetLang || mWordSet) return;  // another language was chosen meanwhile
    // Still holds the "on its way" text, which would otherwise outlast a good load.
    mWordSetError.clear();
    mWordSet = WWordSet::load(wordSetPath(lang), &mWordSetError);
    if (!mWordSet) engine::log("word set: %s", mWordSetError.c_str());
}

void WDataBase::addWord(const std::string& lang, const std::string& word) { mDictionary[lang].insert(word); }

void WDataBase::loadLocalization() {
    for (const std::string& lang : WConsts::availableLangs) {
        WLocalization::Names& notTexts = mNotTexts[lang];
        // A second load must not keep keys from the first, or localizate would go on treating them
        // as broken.
        notTexts.clear();
        mLocalization[lang] = WLocalization::loadLocalizateMap("localization/" + lang + ".txt", true, &notTexts);
    }
}

std::string WDataBase::localizate(const std::string& key) const {
    const std::string lang = WUtils::gameLang();
    if (const auto table = mLocalization.find(lang); table != mLocalization.end()) {
        if (const auto entry = table->second.find(key); entry != table->second.end()) return entry->second;
    }
    // A text the table has in a shape that could not be read is shown in English: an empty alphabet or
    // button leaves the player stuck. A text the table simply lacks stays empty, so that a layout keeps
    // its own text.
    const auto broken = mNotTexts.find(lang);
    // Only a key noted as broken goes on to the English table. For the default language that table
    // has already been searched above.
    if (lang == WConsts::defaultLanguage || broken == mNotTexts.end() || broken->second.count(key) == 0) return {};
    const auto english = mLocalization.find(WConsts::defaultLanguage);
    if (english == mLocalization.end()) return {};
    const auto entry = english->second.find(key);
    return entry != english->second.end() ? entry->second : std::string();
}

std::u16string WUtils::getAlphabete(const std::string&) {
    WGame* game = WGame::getGame();
    if (game == nullptr || game->getDataBase() == nullptr) return {};
    // Going through localizate means a language whose alphabet entry is not a text gets the
    // English letters.
    return toU16String(game->getDataBase()->localizate("ALPHABET"));
}
