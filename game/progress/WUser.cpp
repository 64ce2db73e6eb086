#include "progress/WUser.h"

#include "core/WGame.h"
#include "core/WJSONReader.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "progress/WSave.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>

namespace {

const char* const kSaveFile = "user.json";
// The game's own keys are short names and its longest value is a list of invited friends' ids.
constexpr std::size_t kMaxKeySize = 256;
// Both limits count bytes and are inclusive: a value of exactly 65536 bytes is still accepted by
// load().
constexpr std::size_t kMaxValueSize = 64 * 1024;

// Stored texts are written between quotes; escaping keeps the file readable whatever a text holds, and
// leaves ordinary texts as they are.
void appendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        // Plain char may be signed. Without the cast the bytes of a UTF-8 letter would be
        // negative, pass the test below 0x20 and be escaped as control characters.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (byte < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// The length is passed along because a JSON string may contain a zero character, at which a plain
// C string would end.
std::string stringOf(const rapidjson::Value& value) { return {value.GetString(), value.GetStringLength()}; }

// The value must already be known to be an object. The result points into the document and lives
// no longer than it.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    const auto found = object.FindMember(name);
    return found != object.MemberEnd() ? &found->value : nullptr;
}

// The readers below take what the writer writes and the same meaning written another way (a number as
// text, a flag as a number), as a hand edit or another build may give it; empty for anything else.

// An integer, a whole number stored as a double brought into range, or a text holding one (toInt's way).
std::optional<long long> integerOf(const rapidjson::Value& value) {
    if (value.IsInt64()) return value.GetInt64();
    if (value.IsUint64()) return std::numeric_limits<long long>::max();
    if (value.IsDouble()) {
        const double d = value.GetDouble();
        if (!std::isfinite(d) || std::floor(d) != d) return std::nullopt;
        return d < 0 ? std::max(d, -9.2e18) : std::min(d, 9.2e18);
    }
    if (value.IsString()) {
        const std::string text = stringOf(value);
        const std::size_t digits = text.rfind('-', 0) == 0 ? 1 : 0;
        if (text.size() == digits || text.find_first_not_of("0123456789", digits) != std::string::npos)
            return std::nullopt;
        return WUtils::toInt(text);
    }
    return std::nullopt;
}

// A flag: true or false, a number, or a text read as the typed getters read it ("1", "true").
std::optional<bool> flagOf(const rapidjson::Value& value) {
    if (value.IsBool()) return value.GetBool();
    if (value.IsString()) {
        const std::string text = stringOf(value);
        return text == "true" || (text != "false" && WUtils::toInt(text) != 0);
    }
    if (const std::optional<long long> number = integerOf(value)) return *number != 0;
    return std::nullopt;
}

// A stored value is text; a number or a flag stored bare is the text the typed setters would have made.
std::optional<std::string> textOf(const rapidjson::Value& value) {
    if (value.IsString()) return stringOf(value);
    if (value.IsBool()) return std::string(value.GetBool() ? "1" : "0");
    if (const std::optional<long long> number = integerOf(value)) return std::to_string(*number);
    if (value.IsDouble() && std::isfinite(value.GetDouble())) return WUtils::toString(value.GetDouble());
    return std::nullopt;
}

}  // namespace

// Totals are rebuilt from zero, so calling this repeatedly changes nothing. Episodes with stars
// {3, 2, 0} and {1, 0} give 5 and 1, and 6 for the language.
void WUserData::recalcStars() {
    starCount = 0;
    for (WEpisodeSave& save : episodes) {
        save.starCount = 0;
        for (const int stars : save.stars) save.starCount += stars;
        starCount += save.starCount;
    }
}

void WUser::init() {
    WSave::setDefaults(*this);
    mChanged = false;
    mKeepFile = false;
    mSaveTrouble = SaveTrouble::None;
    mKeptAside.clear();
    mKeptAsideWhole = false;
    mSavePath = engine::FileUtils::instance().getWritablePath() + kSaveFile;
    initUserData();
    load();
}

void WUser::update() {
    if (mChanged) {
        save();
        mChanged = false;
    }
    tellPlayer();
}

// Without a database no language has any progress, and the saved episodes then find nothing to
// merge into.
void WUser::initUserData() {
    mUserData.clear();
    const WGame* game = WGame::getGame();
    WDataBase* dataBase = game != nullptr ? game->getDataBase() : nullptr;
    if (dataBase == nullptr) return;
    std::vector<std::string> langs;
    for (int i = 0; i < dataBase->getEpisodeCount(); ++i) {
        WEpisode* episode = dataBase->getEpisode(i);
        episode->getEpisodeLangs(langs);
        for (const std::string& lang : langs) {
            const auto levels = static_cast<std::size_t>(episode->getDifficultCount(lang));
            WEpisodeSave save;
            save.id = episode->getId();
            save.lang = lang;
            save.stars.assign(levels, 0);
            save.complete.assign(levels, false);
            // A borrowed pointer: the database must keep its episodes alive as long as this
            // progress is in use.
            save.episode = episode;
            // The position in the database counts, not the one within the language: only episode 0
            // starts open, in each language it has.
            save.locked = i != 0;
            WUserData& data = mUserData[lang];
            data.episodes.push_back(std::move(save));
            data.starCount = 0;
        }
    }
}

std::string WUser::toJSON() const {
    std::string out;
    toJSON(out);
    return out;
}

void WUser::toJSON(std::string& out) const {
    out = "{ \"vars\":{";
    bool first = true;
    for (const auto& [key, value] : mData) {
        if (!first) out += ',';
        first = false;
        appendQuoted(out, key);
        out += ':';
        appendQuoted(out, value);
    }
    out += "}, \"episodes\":[";
    first = true;
    for (const auto& [lang, data] : mUserData) {
        for (const WEpisodeSave& save : data.episodes) {
            if (!first) out += ',';
            first = false;
            out += "{\"id\":";
            appendQuoted(out, save.id);
            out += ",\"lang\":";
            appendQuoted(out, save.lang);
            out += save.locked ? ",\"locked\":\"1\"" : ",\"locked\":\"0\"";
            out += ",\"stars\":[";
            for (std::size_t k = 0; k < save.stars.size(); ++k) {
                if (k > 0) out += ',';
                out += std::to_string(save.stars[k]);
            }
            out += "],\"complete\":[";
            for (std::size_t k = 0; k < save.complete.size(); ++k) {
                if (k > 0) out += ',';
                out += save.complete[k] ? "true" : "false";
            }
            out += "]}";
        }
    }
    out += "] }";
}

void WUser::save() {
    if (mSavePath.empty()) return;
    if (mKeepFile) {
        // The file there could not be read; it may hold progress that a fresh profile must not replace.
        mSaveTrouble = SaveTrouble::KeptUnread;
        return;
    }
    // The write goes through a temporary file and a rename: a failure or a crash mid-write leaves the old
    // file whole. A failed write is tried again at the next change; the log says when saving stops and
    // when it works again, not at every attempt.
    engine::FileUtils::WriteFailure failure;
    toJSON(mSaveText);
    if (engine::FileUtils::instance().writeStringToFile(mSaveText, mSavePath, &failure)) {
        if (isSaveFailing()) engine::log("%s: saved again", mSavePath.c_str());
        mSaveTrouble = SaveTrouble::None;
        // A save that worked ends the trouble the player was told of: the next one is news again.
        mToldSaveTrouble = false;
        return;
    }
    const SaveTrouble trouble = failure.noSpace ? SaveTrouble::NoSpace : SaveTrouble::NotWritable;
    if (trouble != mSaveTrouble) engine::log("%s: progress not saved: %s", mSavePath.c_str(), failure.reason.c_str());
    mSaveTrouble = trouble;
}

bool WUser::canTellPlayer() const {
    const WGame* game = WGame::getGame();
    // The splash goes away by itself at once, and a message on it with it.
    WScene* scene = game != nullptr ? game->getCurrentScene() : nullptr;
    return scene != nullptr && scene != game->getScene("SPLASH") && game->getDataBase() != nullptr;
}

void WUser::tellPlayer() {
    if (!canTellPlayer()) return;
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    if (!mKeptAside.empty() && !mToldKeptAside) {
        mToldKeptAside = true;
        events->dispatchCustomEvent(WUserEvent::KeptAside);
    }
    if (isSaveFailing() && !mToldSaveTrouble) {
        mToldSaveTrouble = true;
        events->dispatchCustomEvent(WUserEvent::SaveFailed);
    }
}

std::string WUser::keepAside(const std::string& text, bool move) const {
    namespace fs = std::filesystem;
    const std::string base = mSavePath + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = base;
    std::error_code error;
    for (int n = 1; fs::exists(fs::symlink_status(aside, error)) && n < 100; ++n)
        aside = base + "-" + std::to_string(n);
    if (move) {
        fs::rename(mSavePath, aside, error);
        if (!error) return aside;
    }
    return !text.empty() && engine::FileUtils::instance().writeStringToFile(text, aside) ? aside : std::string();
}

void WUser::removeStaleTemporaries() const {
    namespace fs = std::filesystem;
    // Saves interrupted by a kill or a power cut leave their temporary behind; older builds named each
    // one differently, so they piled up.
    const fs::path save(mSavePath);
    // Only the file name is taken, as it is compared with the bare names of the directory's
    // entries.
    const std::string prefix = fs::path(engine::FileUtils::temporaryPathFor(mSavePath)).filename().string();
    std::error_code error;
    for (fs::directory_iterator entry(save.parent_path(), error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        // rfind at position 0 is a starts-with test, which also matches names with something added
        // after the prefix. Directories of such a name are left alone.
        if (entry->path().filename().string().rfind(prefix, 0) == 0 && entry->is_regular_file(ignored))
            fs::remove(entry->path(), ignored);
    }
}

void WUser::load() {
    if (mSavePath.empty()) return;
    removeStaleTemporaries();
    const engine::FileUtils::ReadResult read =
        engine::FileUtils::instance().readFile(mSavePath, WJSONReader::kMaxTextSize);
    if (read.status == engine::FileUtils::ReadResult::Missing) return;
    if (read.status == engine::FileUtils::ReadResult::Failed) {
        // Not an empty file: the progress may all be there. Play on with a fresh profile in memory and
        // leave the file as it is.
        engine::log("%s: not read, kept as it is, progress of this run will not be saved: %s", mSavePath.c_str(),
                    read.error.c_str());
        mKeepFile = true;
        return;
    }

    rapidjson::Document document;
    std::string error;
    const bool parsed =
        read.status == engine::FileUtils::ReadResult::Ok && WJSONReader::parse(document, read.text, &error);
    if (!parsed || !document.IsObject()) {
        // Nothing of it is used, but it may be the player's only copy of their progress.
        if (read.status == engine::FileUtils::ReadResult::TooLarge)
            error = read.error;
        else if (parsed)
            error = "the text is not one JSON object";
        if (read.status == engine::FileUtils::ReadResult::Ok && read.text.empty()) return;
        mKeptAside = keepAside(read.text, true);
        mKeptAsideWhole = true;
        if (mKeptAside.empty()) mKeepFile = true;
        engine::log(
            "%s: not used (%s); %s%s", mSavePath.c_str(), error.c_str(),
            mKeepFile ? "could not be kept aside, so it is left in place and not overwritten" : "kept aside as ",
            mKeptAside.c_str());
        return;
    }

    const int outOfShape = loadValues(document) + loadEpisodes(document);
    if (outOfShape == 0) return;
    // What was read stays; what was not would be gone with the next save, so the file as it is now is
    // copied first. Without a copy this run leaves the file alone.
    mKeptAside = keepAside(read.text, false);
    if (mKeptAside.empty()) mKeepFile = true;
    engine::log("%s: %d saved values or episodes out of shape, read as far as they go; %s%s", mSavePath.c_str(),
                outOfShape,
                mKeepFile ? "the file could not be copied, so it is left in place and not overwritten"
                          : "the file as it was is kept as ",
                mKeptAside.c_str());
}

int WUser::loadValues(const rapidjson::Value& document) {
    const rapidjson::Value* vars = member(document, "vars");
    if (vars == nullptr) return 0;
    if (!vars->IsObject()) return 1;
    int outOfShape = 0;
    for (auto var = vars->MemberBegin(); var != vars->MemberEnd(); ++var) {
        std::string key = stringOf(var->name);
        std::optional<std::string> value = textOf(var->value);
        // Kept, a damaged value would be written back at every save for good.
        if (!value || key.size() > kMaxKeySize || value->size() > kMaxValueSize || !WUtils::isValidUtf8(key) ||
            !WUtils::isValidUtf8(*value)) {
            ++outOfShape;
            continue;
        }
        if (!var->value.IsString()) ++outOfShape;
        mData[std::move(key)] = std::move(*value);
    }
    return outOfShape;
}

int WUser::loadEpisodes(const rapidjson::Value& document) {
    const rapidjson::Value* episodes = member(document, "episodes");
    if (episodes == nullptr) return 0;
    if (!episodes->IsArray()) return 1;
    int outOfShape = 0;
    std::set<const WEpisodeSave*> seen;
    for (const rapidjson::Value& entry : episodes->GetArray()) {
        const rapidjson::Value* id = entry.IsObject() ? member(entry, "id") : nullptr;
        const rapidjson::Value* lang = entry.IsObject() ? member(entry, "lang") : nullptr;
        if (id == nullptr || !id->IsString() || lang == nullptr || !lang->IsString()) {
            ++outOfShape;
            continue;
        }
        // Episodes and languages the database no longer has are dropped.
        const auto data = mUserData.find(stringOf(*lang));
        if (data == mUserData.end()) continue;
        WEpisodeSave* save = nullptr;
        for (WEpisodeSave& candidate : data->second.episodes) {
            if (candidate.id == stringOf(*id)) {
                save = &candidate;
                break;
            }
        }
        if (save == nullptr) continue;

        // A second entry of one episode is read on its own and the better of the two kept, level by level.
        const bool again = !seen.insert(save).second;
        WEpisodeSave read = *save;
        if (again) {
            ++outOfShape;
            read.stars.assign(read.stars.size(), 0);
            read.complete.assign(read.complete.size(), false);
        }
        outOfShape += readEpisode(entry, read);
        if (again) {
            for (std::size_t k = 0; k < save->stars.size(); ++k) {
                save->stars[k] = std::max(save->stars[k], read.stars[k]);
                save->complete[k] = save->complete[k] || read.complete[k];
            }
            save->locked = save->locked && read.locked;
        } else {
            *save = std::move(read);
        }
        data->second.recalcStars();
    }
    return outOfShape;
}

int WUser::readEpisode(const rapidjson::Value& entry, WEpisodeSave& save) {
    int outOfShape = 0;
    if (const rapidjson::Value* locked = member(entry, "locked")) {
        const std::optional<bool> flag = flagOf(*locked);
        if (flag) save.locked = *flag;
        const bool written = locked->IsString() && (stringOf(*locked) == "0" || stringOf(*locked) == "1");
        outOfShape += written ? 0 : 1;
    }
    // Levels beyond the saved arrays keep their fresh values; surplus elements are for levels that no
    // longer exist.
    if (const rapidjson::Value* stars = member(entry, "stars")) {
        if (!stars->IsArray()) ++outOfShape;
        for (rapidjson::SizeType k = 0; stars->IsArray() && k < stars->Size() && k < save.stars.size(); ++k) {
            const std::optional<long long> number = integerOf((*stars)[k]);
            // A level has at most three stars; a hand-edited or damaged file cannot buy episodes with more.
            if (number) save.stars[k] = static_cast<int>(std::clamp(*number, 0LL, 3LL));
            if (!number || !(*stars)[k].IsInt() || *number < 0 || *number > 3) ++outOfShape;
        }
    }
    if (const rapidjson::Value* complete = member(entry, "complete")) {
        if (!complete->IsArray()) ++outOfShape;
        for (rapidjson::SizeType k = 0; complete->IsArray() && k < complete->Size() && k < save.complete.size(); ++k) {
            const std::optional<bool> flag = flagOf((*complete)[k]);
            if (flag) save.complete[k] = *flag;
            if (!flag || !(*complete)[k].IsBool()) ++outOfShape;
        }
    }
    return outOfShape;
}

// The typed setters end here, so each of them marks the profile for saving, even when the value
// stays the same.
void WUser::setStringData(const std::string& key, const std::string& value) {
    mData[key] = value;
    mChanged = true;
}

void WUser::setIntData(const std::string& key, int value) { setStringData(key, std::to_string(value)); }

void WUser::setBoolData(const std::string& key, bool value) { setStringData(key, value ? "1" : "0"); }

void WUser::setFloatData(const std::string& key, float value) { setStringData(key, WUtils::toString(value)); }

void WUser::setDefaultData(const std::string& key, const std::string& value) { mDefaultData[key] = value; }

// A stored empty text counts as stored: it is returned as it is and hides the default.
std::string WUser::getStringData(const std::string& key) const {
    if (const auto value = mData.find(key); value != mData.end()) return value->second;
    if (const auto value = mDefaultData.find(key); value != mDefaultData.end()) return value->second;
    return {};
}

// The empty text is handled here, so the conversion never sees one.
int WUser::getIntData(const std::string& key) const {
    const std::string text = getStringData(key);
    return text.empty() ? 0 : ccstoi(text);
}

// Any number but 0 is true, so the stored "1" reads as true and "0" as false.
bool WUser::getBoolData(const std::string& key) const {
    const std::string text = getStringData(key);
    return !text.empty() && ccstoi(text) != 0;
}

float WUser::getFloatData(const std::string& key) const {
    const std::string text = getStringData(key);
    return text.empty() ? 0.f : ccstof(text);
}

void WUser::notifyCurrencyChanged(bool animate) {
    // The event carries the address of this call's parameter. A listener must read the bool during
    // the dispatch and not keep the pointer.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(WUserEvent::CurrencyChanged, &animate);
}

void WUser::setEnergy(int value) {
    setIntData(WSave::Energy, value);
    notifyCurrencyChanged(true);
}

// On a fresh profile adding 10 reads the default 50 and stores 60. The event follows the store, so
// listeners read the new balance; an amount of 0 still sends it, without animation.
void WUser::addEnergy(int amount) {
    setIntData(WSave::Energy, WUtils::addSaturated(getIntData(WSave::Energy), amount));
    notifyCurrencyChanged(amount != 0);
}

void WUser::addCrownScore(int amount) {
    setIntData(WSave::CrownScore, WUtils::addSaturated(getIntData(WSave::CrownScore), amount));
    setIntData(WSave::CrownScoreLastSession, WUtils::addSaturated(getIntData(WSave::CrownScoreLastSession), amount));
}

// A language without progress gets an empty entry on first access, which is why the getters built
// on this aren't const. Having no episodes, it adds nothing to the save file.
WUserData& WUser::getUserData() { return mUserData[WUtils::gameLang()]; }

// The result points into the language's vector, so it must not be kept across initUserData().
WEpisodeSave* WUser::getEpisodeSave(const WEpisode* episode) {
    for (WEpisodeSave& save : getUserData().episodes) {
        if (save.episode == episode) return &save;
    }
    return nullptr;
}

void WUser::unlockEpisoed(const WEpisode* episode) {
    WEpisodeSave* save = getEpisodeSave(episode);
    if (save == nullptr) return;
    save->locked = false;
    mChanged = true;
}

// With a best of 1, a result of 3 stores 3 and adds 2 to the balance. A later result of 2 changes
// neither, so replaying a level earns only the improvement.
void WUser::setEpisodeStars(const WEpisode* episode, int level, int stars) {
    WEpisodeSave* save = getEpisodeSave(episode);
    int old = 0;
    if (save != nullptr && level >= 0 && static_cast<std::size_t>(level) < save->stars.size()) {
        const auto k = static_cast<std::size_t>(level);
        old = save->stars[k];
        if (old < stars) save->stars[k] = stars;
        save->complete[k] = true;
    }
    getUserData().recalcStars();
    if (old < stars) setIntData(WSave::StarsCount, WUtils::addSaturated(getIntData(WSave::StarsCount), stars - old));
}

int WUser::getEpisodeStars(const WEpisode* episode, int level) {
    const WEpisodeSave* save = getEpisodeSave(episode);
    if (save == nullptr || level < 0 || static_cast<std::size_t>(level) >= save->stars.size()) return 0;
    return save->stars[static_cast<std::size_t>(level)];
}

// Reads the cached total, so code that changes the stars must call recalcStars() first.
int WUser::getEpisodeStars(const WEpisode* episode) {
    const WEpisodeSave* save = getEpisodeSave(episode);
    return save != nullptr ? save->starCount : 0;
}

bool WUser::isEpisodeLevelComplete(const WEpisode* episode, int level) {
    const WEpisodeSave* save = getEpisodeSave(episode);
    // Checking against stars covers complete as well, since initUserData() gives both the same
    // length.
    if (save == nullptr || level < 0 || static_cast<std::size_t>(level) >= save->stars.size()) return false;
    const auto k = static_cast<std::size_t>(level);
    // Either sign is enough, because load() reads the two arrays independently and a file may hold
    // just one of them.
    return save->stars[k] > 0 || save->complete[k];
}

// All stars earned in the game language, not the balance stored under WSave::StarsCount.
int WUser::getStarCount() { return getUserData().starCount; }
