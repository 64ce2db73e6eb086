/*
 * Compiles the XML text of a layout into a tree of NodeDesc. Variables are first filled into the
 * raw text, then tinyxml2 parses the result, and a recursive walk looks up each element in kKinds
 * and each attribute in kAttributes. An attribute's entry gives both the property and the form its
 * text must have, and convert uses that form to make a typed Value. The first fault ends the work:
 * it leaves one message in error and no tree is returned.
 */
#include "LayoutXml.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

namespace layoutc {

using engine::Color4B;
using engine::Vec2;
using engine::layout::Kind;
using engine::layout::NodeDesc;
using engine::layout::Prop;
using engine::layout::Value;

namespace {

// Element names must match a key exactly, including case. A kind without an entry here is refused
// as unknown.
const std::map<std::string, Kind> kKinds = {
    {"Node", Kind::Node},
    {"Sprite", Kind::Sprite},
    {"LayerColor", Kind::LayerColor},
    {"Text", Kind::Text},
    {"Button", Kind::Button},
    {"ImageView", Kind::ImageView},
    {"LoadingBar", Kind::LoadingBar},
    {"ScrollView", Kind::ScrollView},
    {"Layout", Kind::Layout},
};

// The form of the text, not the stored type: Point and Scale both become a Vec2, while Int,
// HAlign, VAlign and Direction all become a 32-bit integer.
enum class As { Bool, Int, Float, String, Point, Color, Scale, HAlign, VAlign, Direction };

struct Attribute {
    Prop id;
    As as;
};

// The table does not depend on the node kind, so parsing accepts each of these attributes on any
// element.
const std::map<std::string, Attribute> kAttributes = {
    {"name", {Prop::Name, As::String}},
    {"tag", {Prop::Tag, As::Int}},
    {"pos", {Prop::Position, As::Point}},
    {"anchor", {Prop::Anchor, As::Point}},
    {"size", {Prop::Size, As::Point}},
    {"scale", {Prop::Scale, As::Scale}},
    {"rotation", {Prop::Rotation, As::Float}},
    {"z", {Prop::ZOrder, As::Int}},
    {"visible", {Prop::Visible, As::Bool}},
    {"opacity", {Prop::Opacity, As::Int}},
    {"color", {Prop::Color, As::Color}},
    {"cascadeOpacity", {Prop::CascadeOpacity, As::Bool}},
    {"cascadeColor", {Prop::CascadeColor, As::Bool}},
    {"touch", {Prop::TouchEnabled, As::Bool}},
    {"enabled", {Prop::Enabled, As::Bool}},
    {"ignoreSize", {Prop::IgnoreSize, As::Bool}},
    {"image", {Prop::Image, As::String}},
    {"pressed", {Prop::ImagePressed, As::String}},
    {"disabled", {Prop::ImageDisabled, As::String}},
    {"rect", {Prop::TextureRect, As::Point}},
    {"repeat", {Prop::Repeat, As::Bool}},
    {"nearest", {Prop::Nearest, As::Bool}},
    {"text", {Prop::Text, As::String}},
    {"font", {Prop::Font, As::String}},
    {"fontSize", {Prop::FontSize, As::Float}},
    {"textColor", {Prop::TextColor, As::Color}},
    {"align", {Prop::HAlign, As::HAlign}},
    {"valign", {Prop::VAlign, As::VAlign}},
    {"area", {Prop::TextArea, As::Point}},
    {"percent", {Prop::Percent, As::Float}},
    {"direction", {Prop::Direction, As::Direction}},
    {"clip", {Prop::Clipping, As::Bool}},
    {"background", {Prop::BackgroundColor, As::Color}},
    {"inner", {Prop::InnerSize, As::Point}},
};

// An empty string gives no parts at all. "1,,2" gives three, and the empty middle one is refused
// by toFloat and toInt.
std::vector<std::string> splitCommas(const std::string& s) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ',')) parts.push_back(part);
    return parts;
}

// strtof skips blanks before the number and the loop skips those after it, so "10 , 20" works as a
// point. out is written even when the result is false.
bool toFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    while (end && *end == ' ') ++end;
    return !s.empty() && end && *end == '\0';
}

// Stricter than toFloat about what follows the number: " 12" is accepted, "12 " is not.
bool toInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    out = static_cast<int>(v);
    return !s.empty() && end && *end == '\0';
}

// The value of an attribute in its property's type, or an explanation of what was expected.
std::optional<Value> convert(const std::string& text, As as, std::string& expected) {
    const std::vector<std::string> parts = splitCommas(text);
    switch (as) {
        case As::String: return Value{text};
        case As::Bool:
            if (text == "true") return Value{true};
            if (text == "false") return Value{false};
            expected = "true or false";
            return std::nullopt;
        case As::Int: {
            int v;
            if (toInt(text, v)) return Value{static_cast<std::int32_t>(v)};
            expected = "a whole number";
            return std::nullopt;
        }
        case As::Float: {
            float v;
            if (toFloat(text, v)) return Value{v};
            expected = "a number";
            return std::nullopt;
        }
        case As::Point:
        case As::Scale: {
            float x, y;
            // One factor serves both axes: "2" becomes (2, 2) and "2,3" becomes (2, 3). As a
            // Point, "2" is refused.
            if (as == As::Scale && parts.size() == 1 && toFloat(parts[0], x)) return Value{Vec2{x, x}};
            if (parts.size() == 2 && toFloat(parts[0], x) && toFloat(parts[1], y)) return Value{Vec2{x, y}};
            expected = as == As::Scale ? "a factor or two factors x,y" : "two numbers x,y";
            return std::nullopt;
        }
        case As::Color: {
            // The last entry is the alpha used when only three parts are given, so "255,0,0"
            // becomes 255, 0, 0, 255.
            int c[4] = {0, 0, 0, 255};
            // The count is settled before the loop, which keeps i within the four entries of c.
            // The range test in the loop comes before the casts to 8 bits, where 256 would wrap to
            // 0.
            bool ok = parts.size() == 3 || parts.size() == 4;
            for (std::size_t i = 0; ok && i < parts.size(); ++i) ok = toInt(parts[i], c[i]) && c[i] >= 0 && c[i] <= 255;
            if (ok)
                return Value{Color4B(static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                                     static_cast<std::uint8_t>(c[2]), static_cast<std::uint8_t>(c[3]))};
            expected = "a colour r,g,b or r,g,b,a of 0 to 255";
            return std::nullopt;
        }
        // Only the number is stored, here and for the two forms below, so these codes have to
        // agree with whatever reads the property.
        case As::HAlign:
            if (text == "left") return Value{std::int32_t{0}};
            if (text == "center") return Value{std::int32_t{1}};
            if (text == "right") return Value{std::int32_t{2}};
            expected = "left, center or right";
            return std::nullopt;
        case As::VAlign:
            if (text == "top") return Value{std::int32_t{0}};
            if (text == "center") return Value{std::int32_t{1}};
            if (text == "bottom") return Value{std::int32_t{2}};
            expected = "top, center or bottom";
            return std::nullopt;
        case As::Direction:
            if (text == "left") return Value{std::int32_t{0}};
            if (text == "right") return Value{std::int32_t{1}};
            expected = "left or right";
            return std::nullopt;
    }
    // Each case above returns, so only a value outside the enumeration gets here.
    return std::nullopt;
}

// Replaces each "${NAME}" in one pass. Inserted values are not scanned again, so a "${" inside a
// value stays as it is. The error starts with the line in the unsubstituted text, and the caller
// puts the file name before it.
bool substitute(const std::string& text, const std::map<std::string, std::string>& variables, std::string& out,
                std::string& error) {
    out.clear();
    int line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') ++line;
        if (text.compare(i, 2, "${") != 0) {
            out += text[i];
            continue;
        }
        const std::size_t end = text.find('}', i);
        // The 2 skips the "${". With "${W}" at i = 4, end is 7 and the name is the one character
        // at 6.
        const std::string name = end == std::string::npos ? std::string() : text.substr(i + 2, end - i - 2);
        auto it = variables.find(name);
        if (it == variables.end()) {
            error = std::to_string(line) + ": no value given for ${" + name + "}";
            return false;
        }
        out += it->second;
        // Leaves i on the closing brace, and the loop's own step moves past it.
        i = end;
    }
    return true;
}

}  // namespace

std::optional<NodeDesc> parseLayoutXml(const std::string& source, const std::string& fileName,
                                       const std::map<std::string, std::string>& variables, std::string& error) {
    std::string text;
    // Runs before parsing, so a value may hold markup, and a literal & or < in it must already be
    // escaped. Later line numbers count in the substituted text, which matches the source as long
    // as no value contains a newline.
    if (!substitute(source, variables, text, error)) {
        error = fileName + ":" + error;
        return std::nullopt;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        error = fileName + ":" + std::to_string(doc.ErrorLineNum()) + ": " + doc.ErrorStr();
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    // A document holding only comments parses without an error but has no root element.
    if (root == nullptr) {
        error = fileName + ": no layout element";
        return std::nullopt;
    }

    // A std::function because the lambda calls itself for the children and so needs a name it can
    // capture.
    std::function<bool(const tinyxml2::XMLElement*, NodeDesc&)> read = [&](const tinyxml2::XMLElement* e,
                                                                           NodeDesc& node) {
        // Gives the line of the element, also for a fault in an attribute written on a later line.
        auto where = [&] { return fileName + ":" + std::to_string(e->GetLineNum()) + ": "; };
        auto kind = kKinds.find(e->Name());
        if (kind == kKinds.end()) {
            error = where() + "unknown node kind <" + e->Name() + ">";
            return false;
        }
        node.kind = kind->second;
        for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next()) {
            auto attribute = kAttributes.find(a->Name());
            if (attribute == kAttributes.end()) {
                error = where() + "unknown attribute \"" + a->Name() + "\" on <" + e->Name() + ">";
                return false;
            }
            std::string expected;
            std::optional<Value> value = convert(a->Value(), attribute->second.as, expected);
            if (!value) {
                error = where() + "\"" + a->Name() + "\" must be " + expected + ", not \"" + a->Value() + "\"";
                return false;
            }
            // Properties keep the order of the attributes in the source.
            node.properties.push_back({attribute->second.id, std::move(*value)});
        }
        // Visits elements only, so text and comments between them are passed over without an
        // error.
        for (const tinyxml2::XMLElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement()) {
            // The child is added first and filled in place. The reference stays valid because the
            // recursive call only grows the child's own list.
            node.children.emplace_back();
            if (!read(child, node.children.back())) return false;
        }
        return true;
    };
    NodeDesc desc;
    if (!read(root, desc)) return std::nullopt;
    return desc;
}

}  // namespace layoutc
