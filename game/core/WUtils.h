#pragma once

#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Node;
class Texture2D;
namespace ui {
class ScrollView;
class Text;
class Widget;
}  // namespace ui
}  // namespace engine

namespace tinyxml2 {
class XMLElement;
}

// Small helpers every part of the game uses: text conversion, numbers, the game clock, node lookup.
namespace WUtils {

// UTF-8 to UTF-16; text that is not valid UTF-8 (engine/Utf8.h says what is not) gives an empty result.
std::u16string toU16String(const std::string& utf8);
// Each wide character cut to its low 16 bits.
std::u16string toU16String(const std::wstring& wide);
// UTF-16 to UTF-8; a surrogate without its partner becomes U+FFFD.
std::string toU8String(const std::u16string& utf16);
// Whether the text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(const std::string& text);
// Only the ASCII letters change case; every other byte is kept.
std::string toUpper(const std::string& s);
std::string toLower(const std::string& s);
// The game language, empty while there is no game object.
std::string gameLang();
// The game's one shuffle: forward Fisher-Yates on lrand48, so that a seeded run repeats exactly.
template <class Sequence>
void shuffle(Sequence& items) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        const std::size_t j = static_cast<std::size_t>(lrand48()) % (i + 1);
        std::swap(items[i], items[j]);
    }
}
// printf-style formatting, cut to 102399 bytes.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// printf-style formatting of a text with one "%s" (translated texts); a text with any other conversion
// is not a valid template and comes back unformatted instead of reading arguments that are not there.
std::string formatText(const std::string& fmt, const std::string& argument);
// Pieces between separators; never an empty piece (a separator that would start one is kept in it).
std::vector<std::string> split(const std::string& s, char separator);

template <class T>
std::string toString(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Text made safe to stand between double quotes in JSON: quotes, backslashes and control characters escaped.
std::string escapeJson(const std::string& text);

// The number at the start of s (leading blanks skipped), 0 when there is none.
int toInt(const std::string& s);
// a + b, held at the int range instead of overflowing: counts and balances come from files and services.
int addSaturated(int a, int b);
float toFloat(const std::string& s);

// Seconds since 1970 minus WConsts::timeOffset: the clock of every saved time stamp.
int getTime();
// A clock display whose colon blinks: "1:05", "1 04", "1:02:05".
std::string timeToString(int seconds);

std::string xmlToString(const tinyxml2::XMLElement* element, const std::string& name, const std::string& def);
int xmlToInt(const tinyxml2::XMLElement* element, const std::string& name, int def);
float xmlToFloat(const tinyxml2::XMLElement* element, const std::string& name, float def);

// The first node called name below root, breadth-first by parent; root itself is not compared. A miss
// is logged with the layout's file, once.
engine::Node* getChildByNameRecursevly(engine::Node* root, const std::string& name);
// The same lookup for a node that only some layouts have (the top-bar counters): a miss is no fault.
engine::Node* findOptionalChild(engine::Node* root, const std::string& name);

// A node called name below node (anywhere when recursive, else a direct child), when it is a T.
template <class T>
T* getChild(engine::Node* node, const std::string& name, bool recursive);

// The first child of the layout file's root when it is a widget; the caller owns one reference on it.
engine::ui::Widget* loadAsWidget(const std::string& path);
// Centres a node of the base size (720 × 1280) in the design area.
void correctLayerPos(engine::Node* node);
// Makes the scroll view's inner area as tall as the rows and stacks them in it from the top, in order, each
// at x 0; a list shorter than the view starts at its top.
void stackFromTop(engine::ui::ScrollView* scroll, const std::vector<engine::Node*>& rows);
// Moves two texts of one parent sideways so that their inks stand gap apart, first then second, and
// together centred on centreX (the parent's coordinates). Measures the pictures of their texts: call it
// when a text changes, not every frame. A text that draws nothing leaves both where they are.
void centreSideBySide(engine::ui::Text* first, engine::ui::Text* second, float centreX, float gap);
// Moves the second text sideways so that its ink starts gap after the first's ends (texts of one parent).
void placeAfter(const engine::ui::Text* first, engine::ui::Text* second, float gap);

// The picture at url, from the engine's cache of web pictures or downloaded (decoded on the HTTP worker,
// scaled to fit WConsts::avatarMaxSide); callback runs on the main thread, and never when the download
// fails; failed (when given) runs then instead, on the main thread too.
void requestTextureAsync(const std::string& url, std::function<void(engine::Texture2D*)> callback,
                         std::function<void()> failed = {});

}  // namespace WUtils

int ccstoi(const std::string& s);
float ccstof(const std::string& s);

// A flat JSON object with members in key order, written without blanks: analytics records.
class WJSONMaker {
public:
    enum Type { Number = 0, Boolean = 1, String = 2 };

    void set(const std::string& key, int value);
    void set(const std::string& key, bool value);
    void set(const std::string& key, float value);
    void set(const std::string& key, const char* value);
    void set(const std::string& key, const std::string& value);
    std::string toString() const;

private:
    std::map<std::string, std::pair<std::string, Type>> mValues;
};
