#pragma once

#include "engine/Color.h"
#include "engine/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Node;

// The compiled layout file (".csb"): a node tree with each node's kind and properties.
//
// Bytes: "OCSB", a little-endian u16 version, then the root node. A node is its kind (u8), a u16 count of
// properties, the properties, a u16 count of children and the children. A property is its id (u8), its
// type (u8) and the value: bool u8, int i32, float f32, string u32 length and bytes, point two f32,
// colour four u8. Readers skip properties they do not know, so newer files stay readable.
namespace layout {

constexpr char kMagic[4] = {'O', 'C', 'S', 'B'};
constexpr std::uint16_t kVersion = 1;
constexpr int kMaxDepth = 64;

enum class Kind : std::uint8_t {
    Node = 0,
    Sprite,
    LayerColor,
    Text,
    Button,
    ImageView,
    LoadingBar,
    ScrollView,
    Layout,
};

enum class Prop : std::uint8_t {
    // Every node.
    Name = 0,
    Tag,
    Position,
    Anchor,
    Size,
    Scale,
    Rotation,
    ZOrder,
    Visible,
    Opacity,
    Color,
    CascadeOpacity,
    CascadeColor,
    // Widgets.
    TouchEnabled = 20,
    Enabled,
    IgnoreSize,
    // Pictures: sprite, image view, loading bar, button states.
    Image = 30,
    ImagePressed,
    ImageDisabled,
    TextureRect,
    Repeat,
    Nearest,
    // Text and button titles.
    Text = 40,
    Font,
    FontSize,
    TextColor,
    HAlign,
    VAlign,
    TextArea,
    // Loading bar, containers.
    Percent = 50,
    Direction,
    Clipping,
    BackgroundColor,
    InnerSize,
};

using Value = std::variant<bool, std::int32_t, float, std::string, Vec2, Color4B>;

struct Property {
    Prop id;
    Value value;
};

struct NodeDesc {
    Kind kind = Kind::Node;
    std::vector<Property> properties;
    std::vector<NodeDesc> children;
};

std::vector<std::uint8_t> encode(const NodeDesc& root);
// The tree, or nothing when the bytes are not a whole layout file of a known version; `error` says why.
std::optional<NodeDesc> decode(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
// A node tree of the engine's kinds (reference owned by the autorelease pool).
Node* build(const NodeDesc& root);

// Loads a compiled layout from the asset root; null, with a line in the log, when it is missing or broken.
// The root remembers the path (Node::getLayoutFile), so that a lookup that misses can name the file.
Node* load(const std::string& path);

}  // namespace layout
}  // namespace engine
