#pragma once

#include <rapidjson/fwd.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class WEpisode;

// The engine's custom events by which the profile tells the screens about itself, without knowing them.
namespace WUserEvent {
// The energy or the star balance changed; the user data points to a bool: whether to animate the change.
inline constexpr const char* CurrencyChanged = "user_currency";
// The progress could not be saved and the player should be told, once for each time saving stops.
inline constexpr const char* SaveFailed = "user_save_failed";
// The save file could not be read, in whole or in part, and was kept aside; the player should be told once.
inline constexpr const char* KeptAside = "user_kept_aside";
}  // namespace WUserEvent

// One episode's progress in one language.
struct WEpisodeSave {
    std::string id;
    std::string lang;
    // Best stars (0 to 3) per level; as long as the episode has levels in lang.
    std::vector<int> stars;
    // Per level: won at least once.
    std::vector<bool> complete;
    int starCount = 0;
    // The database episode (not owned); saves are found by this pointer.
    WEpisode* episode = nullptr;
    bool locked = true;
};

// The progress of one language: every database episode that has levels in it, in database order.
struct WUserData {
    int starCount = 0;
    std::vector<WEpisodeSave> episodes;

    // Sums the stars of every save, and of the language.
    void recalcStars();
};

// The player's profile: a store of named values kept as text, with defaults that are never saved, and
// the progress of every episode per language. Saved whole to "user.json" in the writable directory at
// the end of any frame that changed it.
class WUser {
public:
    WUser() = default;

    // Defaults, the save path, fresh progress, then the save file merged into it.
    void init();
    // Saves when something changed since the last save; runs every frame.
    void update();
    void save();
    void load();
    // Progress of a fresh profile: every episode locked except the first, no stars.
    void initUserData();
    // The text of "user.json".
    std::string toJSON() const;
    // The same text in out, which is cleared first and keeps its room.
    void toJSON(std::string& out) const;

    void setStringData(const std::string& key, const std::string& value);
    void setIntData(const std::string& key, int value);
    void setBoolData(const std::string& key, bool value);
    void setFloatData(const std::string& key, float value);
    void setDefaultData(const std::string& key, const std::string& value);
    // The stored value, else the default, else "" / 0 / false.
    std::string getStringData(const std::string& key) const;
    int getIntData(const std::string& key) const;
    bool getBoolData(const std::string& key) const;
    float getFloatData(const std::string& key) const;

    // Sends WUserEvent::CurrencyChanged.
    static void notifyCurrencyChanged(bool animate);
    void setEnergy(int value);
    void addEnergy(int amount);
    // Adds to the crown score and to the crowns of this session.
    void addCrownScore(int amount);

    // The progress of the game language (created empty when there is none).
    WUserData& getUserData();
    // Null when the episode has no save in the game language.
    WEpisodeSave* getEpisodeSave(const WEpisode* episode);
    void unlockEpisoed(const WEpisode* episode);
    // Keeps the best result of a level, marks it won, and adds every improvement to the star balance.
    void setEpisodeStars(const WEpisode* episode, int level, int stars);
    int getEpisodeStars(const WEpisode* episode, int level);
    int getEpisodeStars(const WEpisode* episode);
    bool isEpisodeLevelComplete(const WEpisode* episode, int level);
    int getStarCount();

    const std::string& getSavePath() const { return mSavePath; }
    // Whether this run leaves the save file alone because it could not be read.
    bool isKeepingFile() const { return mKeepFile; }
    // Why the last change could not be saved, the player being told differently for each.
    enum class SaveTrouble {
        None,
        NoSpace,      // the disk or the quota is full
        NotWritable,  // no permission, a read-only file system, something in the way
        KeptUnread,   // the file there could not be read or put aside, so this run leaves it alone
    };
    SaveTrouble getSaveTrouble() const { return mSaveTrouble; }
    bool isSaveFailing() const { return mSaveTrouble != SaveTrouble::None; }
    bool isChanged() const { return mChanged; }
    // The full path of the copy of the save file this run kept aside, or empty text.
    const std::string& getKeptAside() const { return mKeptAside; }
    // Whether nothing of the file kept aside could be read, so that the profile started afresh.
    bool isKeptAsideWhole() const { return mKeptAsideWhole; }

private:
    // Puts the save file aside (moved, or else copied from its text) so that the next save does not
    // destroy the only copy; the path of the copy, or empty text when there is none.
    std::string keepAside(const std::string& text, bool move) const;
    void removeStaleTemporaries() const;
    // The parts of a parsed save, each entry on its own; each gives the count of things out of shape.
    int loadValues(const rapidjson::Value& document);
    int loadEpisodes(const rapidjson::Value& document);
    static int readEpisode(const rapidjson::Value& entry, WEpisodeSave& save);
    // Messages wait for a screen past the splash.
    bool canTellPlayer() const;
    // Tells the player, once each, of a save kept aside and of progress that stopped being saved.
    void tellPlayer();

    std::map<std::string, WUserData> mUserData;
    std::unordered_map<std::string, std::string> mData;
    std::unordered_map<std::string, std::string> mDefaultData;
    std::string mSavePath;
    std::string mSaveText;  // the last save's text: its room serves the next, so a save allocates nothing
    bool mChanged = false;
    // The save file exists but could not be read or put aside: this run never writes over it.
    bool mKeepFile = false;
    SaveTrouble mSaveTrouble = SaveTrouble::None;
    bool mToldSaveTrouble = false;
    std::string mKeptAside;
    bool mKeptAsideWhole = false;
    bool mToldKeptAside = false;
};
