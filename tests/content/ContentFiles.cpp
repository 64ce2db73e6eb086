/*
 * Reads the game's content for checking: level data, flat JSON files of strings, and words to be
 * looked up in Hunspell dictionaries. Text loaded by readFile goes to one of the two parsers,
 * which do not stop the caller on bad content but return what they could read together with a list
 * of error messages. The level parser is stricter than the game and reports lines that the game
 * would silently read in another way. Spelling goes through spellerFor, which loads each
 * dictionary once, and words are converted to the dictionary's encoding before the lookup.
 */
#include "ContentFiles.h"

#include <iconv.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <hunspell.hxx>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

namespace content {

std::string sourcePath(const std::string& relative) { return std::string(ORVELLO_SOURCE_DIR) + "/" + relative; }

std::string generatedPath(const std::string& relative) {
    return std::string(ORVELLO_GENERATED_ASSETS) + "/" + relative;
}

// Opened in binary mode so that CR LF reaches the strict parser unchanged on every platform. A
// file that cannot be opened gives nullopt, an empty one an empty string.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

DataFile readDataStrict(const std::string& text, const std::string& fileName) {
    DataFile data;
    std::string language;
    bool inSection = false;
    DataLevel group;
    int lineNo = 0;
    // Takes the line number at the time of the call. It only records the message, so one pass can
    // report several problems.
    auto fail = [&](const std::string& message) {
        data.errors.push_back(fileName + ":" + std::to_string(lineNo) + ": " + message);
    };

    std::size_t pos = 0;
    while (pos < text.size()) {
        ++lineNo;
        const std::size_t lf = text.find('\n', pos);
        std::string line = text.substr(pos, lf == std::string::npos ? std::string::npos : lf - pos);
        // A final line without LF moves pos to the end and stops the loop. Text that does end in
        // LF produces no extra empty line.
        pos = lf == std::string::npos ? text.size() : lf + 1;
        // The game drops the last character of every line, so every line needs its CR.
        if (lf == std::string::npos) {
            fail("last line has no line break");
        } else if (line.empty() || line.back() != '\r') {
            fail("line does not end with CR LF");
        } else {
            line.pop_back();
        }
        if (line.find('\r') != std::string::npos) fail("stray CR inside the line");

        if (line.size() >= 2 && line[0] == '$') {
            // The "$" line does not close the open level: its words stay in the group and would be
            // filed under the language set here.
            if (!group.words.empty()) fail("\"" + line + "\" while a level is open: it would move to the new language");
            language = line.substr(1);
            inSection = true;
            continue;
        }
        if (line.size() >= 2 && line[0] == '@') {
            if (group.words.empty()) {
                fail("level closer without words");
            } else {
                data.levels[language].push_back(std::move(group));
            }
            // Needed after the move, which leaves the group's contents unspecified.
            group = {};
            continue;
        }
        // The two checks above need at least two characters, so a lone sign gets this far.
        if (line == "@" || line == "$") {
            fail("\"" + line + "\" alone is read as a word");
            continue;
        }
        // Empty lines have to stop here, because tokens[0] below needs a token.
        if (line.empty() || line.front() == ' ' || line.back() == ' ' || line.find("  ") != std::string::npos ||
            line.find('\t') != std::string::npos) {
            fail("word line \"" + line + "\" is blank or badly spaced");
            continue;
        }
        if (!inSection) {
            fail("word \"" + line + "\" before any \"$\" line is never played");
            continue;
        }

        std::vector<std::string> tokens;
        std::istringstream split(line);
        for (std::string token; split >> token;) tokens.push_back(token);
        if (tokens.size() > 3) fail("\"" + line + "\": tokens after the pool are ignored by the game");
        DataWord word{tokens[0], 0, "", lineNo};
        if (tokens.size() >= 2) {
            const std::string& count = tokens[1];
            // Parsing stops at the first character that is not part of the number, so for "3x" it
            // succeeds with 3. Only the check that ptr reached the end refuses it.
            const auto [ptr, ec] = std::from_chars(count.data(), count.data() + count.size(), word.extraCount);
            if (ec != std::errc{} || ptr != count.data() + count.size()) {
                fail("\"" + word.word + "\": decoy count \"" + count + "\" is not a number");
            }
        }
        if (tokens.size() >= 3) word.pool = tokens[2];
        if (group.words.empty()) group.line = lineNo;
        group.words.push_back(word);
    }
    // The unclosed level is reported but still kept, so that its words can be checked too.
    if (!group.words.empty()) {
        fail("file ends inside a level: close it with an \"@\" line");
        data.levels[language].push_back(std::move(group));
    }
    return data;
}

std::optional<std::string> KeyValueFile::get(const std::string& key) const {
    std::optional<std::string> found;
    // Runs through to the end on purpose: if a key appears twice, the last value wins.
    for (const auto& [name, value] : members) {
        if (name == key) found = value;
    }
    return found;
}

KeyValueFile readKeyValue(const std::string& text, const std::string& fileName) {
    KeyValueFile file;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        file.errors.push_back(fileName + ": not JSON at byte " + std::to_string(doc.GetErrorOffset()) + ": " +
                              rapidjson::GetParseError_En(doc.GetParseError()));
        return file;
    }
    if (!doc.IsObject()) {
        file.errors.push_back(fileName + ": the root is not an object");
        return file;
    }
    std::set<std::string> seen;
    // The const object's iterators compare without C++20's reversed operators, which clang flags in rapidjson.
    for (const auto& member : std::as_const(doc).GetObject()) {
        // Built with its length, so a zero character inside the string does not cut it short.
        const std::string name(member.name.GetString(), member.name.GetStringLength());
        if (!member.value.IsString()) {
            file.errors.push_back(fileName + ": \"" + name + "\" is not a string");
            continue;
        }
        // A repeated key is reported, yet both entries stay in members, in file order.
        if (!seen.insert(name).second) file.errors.push_back(fileName + ": \"" + name + "\" appears twice");
        file.members.emplace_back(name, std::string(member.value.GetString(), member.value.GetStringLength()));
    }
    return file;
}

namespace {

// Hunspell takes words in its dictionary's own encoding, and some dictionaries are not UTF-8
// (nb_NO is ISO8859-1): a UTF-8 "snø" would be refused there. nullopt: not representable.
std::optional<std::string> toEncoding(const std::string& encoding, const std::string& utf8) {
    if (encoding == "UTF-8" || encoding == "utf-8") return utf8;
    const iconv_t cd = iconv_open(encoding.c_str(), "UTF-8");
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv's failure value
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string in = utf8;
    // Room for four bytes per input byte. For "snø" to ISO8859-1 that is 4 * 4 + 4 = 20 bytes, of
    // which 17 stay unused, and the resize below leaves 3.
    std::string out(in.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    // Closed before the result is looked at, so the failure path releases it too.
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

Speller::Speller(const std::string& dictionary) {
    const std::string base = std::string(ORVELLO_HUNSPELL_DIR) + "/" + dictionary;
    // Both files must exist; otherwise mHunspell stays null and mLoaded tells the other methods
    // not to use it.
    mLoaded = std::filesystem::exists(base + ".aff") && std::filesystem::exists(base + ".dic");
    if (mLoaded) {
        mHunspell = std::make_unique<Hunspell>((base + ".aff").c_str(), (base + ".dic").c_str());
        mEncoding = mHunspell->get_dict_encoding();
    }
}

// Defined here, where hunspell.hxx makes Hunspell a complete type, as the unique_ptr needs to
// delete it.
Speller::~Speller() = default;

bool Speller::loaded() const { return mLoaded; }

// False also means no dictionary or a word its encoding cannot express; loaded() tells the first
// case apart.
bool Speller::accepts(const std::string& word) const {
    if (!mLoaded) return false;
    const auto encoded = toEncoding(mEncoding, word);
    return encoded && mHunspell->spell(*encoded);
}

// The spellers live on the heap and are never removed, so a returned reference stays valid when
// more are added. A dictionary that was not found is remembered as well.
const Speller& spellerFor(const std::string& dictionary) {
    static std::map<std::string, std::unique_ptr<Speller>> spellers;
    auto& speller = spellers[dictionary];
    if (!speller) speller = std::make_unique<Speller>(dictionary);
    return *speller;
}

}  // namespace content
