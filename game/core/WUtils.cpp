/*
 * Converts text, numbers and times, finds and places nodes, fetches web pictures and builds flat
 * JSON for the rest of the game. The lenient parsers toInt and toFloat also sit under the XML
 * attribute readers and the ccstoi and ccstof wrappers, so a change in them reaches all of these.
 * A failed node lookup that is not optional goes through missing, which asks the game object
 * whether the miss is new before logging it. A picture request tries the cache, then downloads,
 * decodes on the worker, and makes and caches the texture before its callback runs.
 */
#include "core/WUtils.h"

#include "core/WClock.h"
#include "core/WConsts.h"
#include "core/WGame.h"

#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Label.h"
#include "engine/LayoutFile.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <tinyxml2.h>

#include <cstdarg>
#include <ctime>
#include <limits>
#include <memory>
#include <utility>

namespace WUtils {

std::string gameLang() {
    const WGame* game = WGame::getGame();
    return game != nullptr ? game->getLang() : std::string();
}

std::u16string toU16String(const std::string& utf8) { return engine::utf8::toUtf16(utf8).value_or(std::u16string()); }

bool isValidUtf8(const std::string& text) { return engine::utf8::isValid(text); }

std::u16string toU16String(const std::wstring& wide) {
    std::u16string out;
    out.reserve(wide.size());
    // A character above U+FFFF does not become a surrogate pair here: U+1F600 comes out as the
    // single unit 0xF600.
    for (wchar_t c : wide) out.push_back(static_cast<char16_t>(static_cast<std::uint32_t>(c) & 0xFFFF));
    return out;
}

std::string toU8String(const std::u16string& utf16) { return engine::utf8::fromUtf16(utf16); }

std::string toUpper(const std::string& s) {
    std::string out = s;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string toLower(const std::string& s) {
    std::string out = s;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string format(const char* fmt, ...) {
    constexpr std::size_t kSize = 102400;
    // The buffer is about 100 KB, so it lives on the heap rather than the stack; when it cannot be
    // had, the result is empty instead of an exception.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kSize]);
    if (!buffer) return {};
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer.get(), kSize, fmt, args);
    va_end(args);
    return buffer.get();
}

// The argument is copied in without being scanned, so a percent sign inside it stays as it is.
// "50%% of %s" with "x" gives "50% of x". A second "%s", a lone "%" at the end or a text without
// "%s" returns fmt itself, with any "%%" still doubled.
std::string formatText(const std::string& fmt, const std::string& argument) {
    std::string out;
    int strings = 0;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%') {
            out += fmt[i];
        } else if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (i + 1 < fmt.size() && fmt[i + 1] == 's' && strings == 0) {
            out += argument;
            ++strings;
            ++i;
        } else {
            return fmt;
        }
    }
    return strings == 1 ? out : fmt;
}

std::vector<std::string> split(const std::string& s, char separator) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : s) {
        // A separator closes a piece only when the piece has something in it; otherwise it becomes
        // the first character of the next one. "a,,b" gives "a" and ",b", while "a," gives just
        // "a".
        if (c == separator && !piece.empty()) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

std::string escapeJson(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            // The byte follows its backslash unchanged, so a quote becomes two characters.
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += format("\\u%04x", static_cast<unsigned>(c));
        } else {
            out += c;
        }
    }
    return out;
}

int addSaturated(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Two ints overflow only when both have the same sign, so the sign of b alone tells which end
    // was passed.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int toInt(const std::string& s) {
    // Reading stops at the first character that does not fit: "12abc" gives 12, "abc" gives 0, and
    // "99999999999" gives the largest int.
    std::istringstream in(s);
    int value = 0;
    in >> value;
    // A number beyond the range fails too, with the nearest end of the range read: saturate, so that a
    // count saved past the range is not taken as nothing.
    if (in.fail() && value != std::numeric_limits<int>::max() && value != std::numeric_limits<int>::min()) return 0;
    return value;
}

float toFloat(const std::string& s) {
    std::istringstream in(s);
    float value = 0;
    in >> value;
    // Unlike toInt, a number beyond the range of float gives 0 here, because the stream marks it
    // as failed.
    return in.fail() ? 0 : value;
}

// The offset comes off before the cast, so it is the difference that has to fit an int.
int getTime() { return static_cast<int>(WClock::now() - WConsts::timeOffset); }

std::string timeToString(int s) {
    if (s < 0) s = 0;
    // Odd seconds show the colon and even ones a blank, which makes it blink when the display is
    // refreshed each second. With hours, only the last separator blinks: 3725 gives "1:02:05" and
    // 3724 gives "1:02 04".
    const char* separator = (s % 2 == 1) ? ":" : " ";
    if (s >= 3600) return format("%d:%02d%s%02d", s / 3600, (s / 60) % 60, separator, s % 60);
    return format("%d%s%02d", s / 60, separator, s % 60);
}

std::string xmlToString(const tinyxml2::XMLElement* element, const std::string& name, const std::string& def) {
    const char* value = element ? element->Attribute(name.c_str()) : nullptr;
    return value ? std::string(value) : def;
}

int xmlToInt(const tinyxml2::XMLElement* element, const std::string& name, int def) {
    const char* value = element ? element->Attribute(name.c_str()) : nullptr;
    // The default stands in for a missing element or attribute only; an attribute that is there
    // but holds no number gives 0.
    return value ? toInt(value) : def;
}

float xmlToFloat(const tinyxml2::XMLElement* element, const std::string& name, float def) {
    const char* value = element ? element->Attribute(name.c_str()) : nullptr;
    return value ? toFloat(value) : def;
}

namespace {

// The layout a search from root looked through: the one root lies in, else the first one below it.
std::string layoutOf(engine::Node* root) {
    // Going up first finds the nearest enclosing layout; the search downwards is for a root built
    // in code with loaded layouts hung below it.
    for (engine::Node* node = root; node != nullptr; node = node->getParent()) {
        if (!node->getLayoutFile().empty()) return node->getLayoutFile();
    }
    const engine::Node* made =
        root->findBreadthFirst([](engine::Node* node) { return !node->getLayoutFile().empty(); });
    return made != nullptr ? made->getLayoutFile() : std::string();
}

// A node the game looks for and the layout lacks is logged like a broken layout, once per layout and name.
engine::Node* missing(engine::Node* root, const std::string& name) {
    const std::string layout = layoutOf(root);
    WGame* game = WGame::getGame();
    // The game object remembers which misses were told. Without one there is no such memory, and
    // every miss is logged.
    if (game == nullptr || game->isFirstMiss(layout, name)) {
        if (layout.empty())
            engine::log("layout: no node \"%s\" under \"%s\", which no layout file made", name.c_str(),
                        root->getName().c_str());
        else
            engine::log("layout: \"%s\" has no node \"%s\"", layout.c_str(), name.c_str());
    }
    // Always null, so that a lookup can return this call directly as its own result.
    return nullptr;
}

}  // namespace

engine::Node* findOptionalChild(engine::Node* root, const std::string& name) {
    return root != nullptr ? root->findDescendantByName(name) : nullptr;
}

engine::Node* getChildByNameRecursevly(engine::Node* root, const std::string& name) {
    if (root == nullptr) return nullptr;
    if (engine::Node* found = findOptionalChild(root, name)) return found;
    return missing(root, name);
}

template <class T>
T* getChild(engine::Node* node, const std::string& name, bool recursive) {
    if (node == nullptr) return nullptr;
    // A node of the right name but the wrong type also gives null, and without a log line, since
    // missing is reached only when no node has the name.
    if (recursive) return dynamic_cast<T*>(getChildByNameRecursevly(node, name));
    engine::Node* found = node->getChildByName(name);
    return dynamic_cast<T*>(found != nullptr ? found : missing(node, name));
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here. Using getChild with another type needs a line for it.
template engine::ui::Text* getChild<engine::ui::Text>(engine::Node*, const std::string&, bool);
template engine::ui::Button* getChild<engine::ui::Button>(engine::Node*, const std::string&, bool);
template engine::ui::ScrollView* getChild<engine::ui::ScrollView>(engine::Node*, const std::string&, bool);

engine::ui::Widget* loadAsWidget(const std::string& path) {
    engine::Node* root = engine::layout::load(path);
    if (root == nullptr || root->getChildren().empty()) return nullptr;
    auto* widget = dynamic_cast<engine::ui::Widget*>(root->getChildren().front());
    if (widget == nullptr) return nullptr;
    // The reference is taken before the widget leaves its parent, whose own reference may be the
    // last one. It is also the reference the caller has to release.
    widget->retain();
    widget->removeFromParent();
    // Once detached, the widget can no longer reach the layout's root through its parents; the
    // path stored on it lets layoutOf still name the file when a later lookup misses.
    widget->setLayoutFile(path);
    return widget;
}

void correctLayerPos(engine::Node* node) {
    if (node == nullptr) return;
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    // Half the difference goes on each side: a design area 800 wide and a base 720 wide give x 40.
    // An area smaller than the base gives a negative offset.
    node->setPosition((design.width - WConsts::baseResolution.width) / 2,
                      (design.height - WConsts::baseResolution.height) / 2);
}

void stackFromTop(engine::ui::ScrollView* scroll, const std::vector<engine::Node*>& rows) {
    if (scroll == nullptr) return;
    float height = 0;
    // The rows are used without a check, so the list must hold no null pointer.
    for (const engine::Node* row : rows) height += row->getContentSize().height;
    scroll->setInnerContainerSize({scroll->getContentSize().width, height});
    // From the top of the inner container, which is never lower than the view.
    float top = scroll->getInnerContainerSize().height;
    for (engine::Node* row : rows) {
        // The height comes off before the row is placed. In a view 500 high, two rows of 100 have
        // an inner area of 500 and land at y 400 and 300.
        top -= row->getContentSize().height;
        row->setPosition(0, top);
    }
}

namespace {

// The ink of a text from left to right in its parent's coordinates: text pictures are kept only around
// their ink. False when the text draws nothing.
bool inkSpan(const engine::ui::Text* text, float& left, float& right) {
    const engine::Label* label = text->getRenderer();
    const engine::Texture2D* picture = label != nullptr ? label->getTexture() : nullptr;
    if (picture == nullptr || picture->getPixelsWide() <= 0) return false;
    // The picture belongs to the label inside the text node, so its edges pass through the label's
    // transform and then the text's to reach the parent's coordinates.
    const engine::AffineTransform toParent = text->getNodeToParentTransform() * label->getNodeToParentTransform();
    const auto x = static_cast<float>(picture->getOffsetX());
    left = toParent.apply(engine::Vec2{x, 0}).x;
    right = toParent.apply(engine::Vec2{x + static_cast<float>(picture->getPixelsWide()), 0}).x;
    return true;
}

}  // namespace

void centreSideBySide(engine::ui::Text* first, engine::ui::Text* second, float centreX, float gap) {
    float left[2] = {};
    float right[2] = {};
    if (first == nullptr || second == nullptr || !inkSpan(first, left[0], right[0]) ||
        !inkSpan(second, left[1], right[1]))
        return;
    // Both inks are measured before either text moves. With inks at 10 to 50 and 0 to 20, gap 10
    // and centreX 100, the total is 70 and start is 65; the inks end up at 65 to 105 and 115 to
    // 135, centred on 100.
    const float start = centreX - ((right[0] - left[0]) + gap + (right[1] - left[1])) / 2;
    first->setPositionX(first->getPositionX() + start - left[0]);
    second->setPositionX(second->getPositionX() + start + (right[0] - left[0]) + gap - left[1]);
}

void placeAfter(const engine::ui::Text* first, engine::ui::Text* second, float gap) {
    float left[2] = {};
    float right[2] = {};
    if (first == nullptr || second == nullptr || !inkSpan(first, left[0], right[0]) ||
        !inkSpan(second, left[1], right[1]))
        return;
    // The shift is the distance between where the second ink starts and where it should: with the
    // first ink ending at 50, gap 10 and the second starting at 5, it moves by 55.
    second->setPositionX(second->getPositionX() + right[0] + gap - left[1]);
}

namespace {

// Plain pixels that the worker hands to the main thread, where the texture is made from them.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// On the HTTP worker: a picture of any size costs the frame nothing and is kept small.
std::unique_ptr<DecodedPicture> decodeAvatar(const engine::HttpResponse& reply) {
    auto picture = std::make_unique<DecodedPicture>();
    if (!engine::decodeImage(reply.body.data(), reply.body.size(), WConsts::avatarMaxSide, picture->width,
                             picture->height, picture->rgba))
        return nullptr;
    return picture;
}

}  // namespace

void requestTextureAsync(const std::string& url, std::function<void(engine::Texture2D*)> callback,
                         std::function<void()> failed) {
    engine::Director* director = engine::Director::getInstance();
    // On a cache hit the callback runs before this function returns, otherwise some time later.
    // Callers must cope with both orders.
    if (engine::Texture2D* kept = director->getTextureCache()->getWebTexture(url)) {
        if (callback) callback(kept);
        return;
    }
    director->getHttpClient()->get<DecodedPicture>(
        url, "TextureUrl", decodeAvatar,
        [url, callback = std::move(callback), failed = std::move(failed)](const engine::HttpResponse& reply,
                                                                          std::unique_ptr<DecodedPicture> picture) {
            // A failed download, a picture that does not decode and a texture that cannot be
            // created all end as null here and take the same failed path.
            engine::Texture2D* texture =
                reply.succeeded && picture != nullptr
                    ? engine::Texture2D::createWithPixels(picture->width, picture->height, std::move(picture->rgba))
                    : nullptr;
            if (texture == nullptr) {
                if (failed) failed();
                return;
            }
            // Cached before the callback runs, so a request for the same url made inside the
            // callback finds it.
            engine::Director::getInstance()->getTextureCache()->addWebTexture(url, texture);
            if (callback) callback(texture);
        });
}

}  // namespace WUtils

int ccstoi(const std::string& s) { return WUtils::toInt(s); }
float ccstof(const std::string& s) { return WUtils::toFloat(s); }

// Each overload stores the finished text with its type, and setting a key again replaces both.
void WJSONMaker::set(const std::string& key, int value) { mValues[key] = {std::to_string(value), Number}; }
void WJSONMaker::set(const std::string& key, bool value) { mValues[key] = {value ? "true" : "false", Boolean}; }
void WJSONMaker::set(const std::string& key, float value) { mValues[key] = {WUtils::toString(value), Number}; }
// Without this overload a string literal would pick the bool one, since a pointer converts to bool
// ahead of std::string, and would be written as true. A null pointer is stored as an empty string.
void WJSONMaker::set(const std::string& key, const char* value) { mValues[key] = {value ? value : "", String}; }
void WJSONMaker::set(const std::string& key, const std::string& value) { mValues[key] = {value, String}; }

std::string WJSONMaker::toString() const {
    std::string out = "{";
    for (const auto& [key, value] : mValues) {
        // Some values (quest ids, user ids) come from outside; the game's own texts read as written.
        out += "\"" + WUtils::escapeJson(key) + "\":";
        // Numbers and booleans stand bare, strings are quoted and escaped: "b" set to true and "a"
        // set to 1 give {"a":1,"b":true}.
        out += value.second == String ? "\"" + WUtils::escapeJson(value.first) + "\"" : value.first;
        out += ",";
    }
    // Removes the comma after the last member; with no members it would remove the opening brace
    // instead.
    if (!mValues.empty()) out.pop_back();
    return out + "}";
}
