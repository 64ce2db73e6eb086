/*
 * Turns a tree of node descriptions into bytes and back, and builds live engine nodes from it.
 * encode() writes the magic bytes, the version and then the root through Writer; decode() checks
 * the same sequence through Reader and gives no tree if a part is wrong. load() runs the whole way
 * from file bytes through decode() to build(), which makes a node, applies its properties and adds
 * its children. Writer and Reader mirror each other field by field, so a format change has to be
 * made in both.
 */
#include "engine/LayoutFile.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <cstring>

namespace engine::layout {

namespace {

// Written to the file as the byte in front of a value. The order matches the alternatives of
// Value, which Writer::value() picks by index, and existing files depend on these numbers.
enum class Type : std::uint8_t { Bool = 0, Int, Float, String, Point, Color };

// --- Bytes out ----------------------------------------------------------------------------------

struct Writer {
    std::vector<std::uint8_t> out;

    void u8(std::uint8_t v) { out.push_back(v); }
    // Low byte first on any machine: 0x1234 is written as 34 12.
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v & 0xff));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
    }
    void f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }

    // One type byte, then the payload: 1 byte for a bool, 4 for an int, float or color, 8 for a
    // point, and for a string a 32-bit length followed by its bytes without a terminator. The
    // string "ab" therefore takes 1 + 4 + 2 = 7 bytes.
    void value(const Value& v) {
        switch (v.index()) {
            case 0:
                u8(static_cast<std::uint8_t>(Type::Bool));
                u8(std::get<bool>(v) ? 1 : 0);
                break;
            case 1:
                u8(static_cast<std::uint8_t>(Type::Int));
                u32(static_cast<std::uint32_t>(std::get<std::int32_t>(v)));
                break;
            case 2:
                u8(static_cast<std::uint8_t>(Type::Float));
                f32(std::get<float>(v));
                break;
            case 3: {
                const std::string& s = std::get<std::string>(v);
                u8(static_cast<std::uint8_t>(Type::String));
                u32(static_cast<std::uint32_t>(s.size()));
                out.insert(out.end(), s.begin(), s.end());
                break;
            }
            case 4:
                u8(static_cast<std::uint8_t>(Type::Point));
                f32(std::get<Vec2>(v).x);
                f32(std::get<Vec2>(v).y);
                break;
            case 5: {
                const Color4B c = std::get<Color4B>(v);
                u8(static_cast<std::uint8_t>(Type::Color));
                u8(c.r);
                u8(c.g);
                u8(c.b);
                u8(c.a);
                break;
            }
        }
    }

    // Writes the kind, the counted properties, then the counted children, one child in full before
    // the next. A node without properties or children takes 1 + 2 + 2 = 5 bytes, the minimum that
    // Reader::node() relies on. Both counts are 16 bits wide, so neither may exceed 65535.
    void node(const NodeDesc& n) {
        u8(static_cast<std::uint8_t>(n.kind));
        u16(static_cast<std::uint16_t>(n.properties.size()));
        for (const Property& p : n.properties) {
            u8(static_cast<std::uint8_t>(p.id));
            value(p.value);
        }
        u16(static_cast<std::uint16_t>(n.children.size()));
        for (const NodeDesc& child : n.children) node(child);
    }
};

// --- Bytes in -----------------------------------------------------------------------------------

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    // Stays at or below size, because take() is asked before bytes are read; the subtraction in
    // take() depends on this.
    std::size_t at = 0;
    std::string error;

    // Keeps only the first message, the one nearest the cause, and returns false so that a caller
    // can report and give up in one statement.
    bool fail(const char* what) {
        if (error.empty()) error = std::string(what) + " at byte " + std::to_string(at);
        return false;
    }
    bool take(std::size_t n) {
        // Written as a subtraction because at + n could wrap for a huge string length where size_t
        // has 32 bits.
        if (size - at < n) return fail("truncated");
        return true;
    }
    bool u8(std::uint8_t& v) {
        if (!take(1)) return false;
        v = data[at++];
        return true;
    }
    bool u16(std::uint16_t& v) {
        if (!take(2)) return false;
        v = static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
        at += 2;
        return true;
    }
    bool u32(std::uint32_t& v) {
        if (!take(4)) return false;
        v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | data[at + static_cast<std::size_t>(i)];
        at += 4;
        return true;
    }
    bool f32(float& v) {
        std::uint32_t bits;
        if (!u32(bits)) return false;
        std::memcpy(&v, &bits, 4);
        return true;
    }

    bool value(Value& v) {
        std::uint8_t type;
        if (!u8(type)) return false;
        switch (static_cast<Type>(type)) {
            case Type::Bool: {
                std::uint8_t b;
                if (!u8(b)) return false;
                v = b != 0;
                return true;
            }
            case Type::Int: {
                std::uint32_t i;
                if (!u32(i)) return false;
                v = static_cast<std::int32_t>(i);
                return true;
            }
            case Type::Float: {
                float f;
                if (!f32(f)) return false;
                v = f;
                return true;
            }
            case Type::String: {
                std::uint32_t n;
                // The length is checked against the bytes left before the string is made, so a
                // false length cannot cause a large allocation.
                if (!u32(n) || !take(n)) return false;
                v = std::string(reinterpret_cast<const char*>(data + at), n);
                at += n;
                return true;
            }
            case Type::Point: {
                Vec2 p;
                if (!f32(p.x) || !f32(p.y)) return false;
                v = p;
                return true;
            }
            case Type::Color: {
                Color4B c;
                if (!u8(c.r) || !u8(c.g) || !u8(c.b) || !u8(c.a)) return false;
                v = c;
                return true;
            }
        }
        // Reached for a type byte outside the enum. The length of such a value is unknown, so
        // reading cannot go on behind it.
        return fail("unknown value type");
    }

    // Reads one node and, by calling itself, the nodes below it. The root has depth 0, and depth
    // kMaxDepth is still accepted; the limit bounds the recursion, so a deeply nested file cannot
    // exhaust the stack. On failure n is left half filled, and decode() drops the whole tree.
    bool node(NodeDesc& n, int depth) {
        if (depth > kMaxDepth) return fail("nodes nested too deep");
        std::uint8_t kind;
        if (!u8(kind)) return false;
        // Depends on Layout being the last Kind: a kind added after it would be refused here.
        if (kind > static_cast<std::uint8_t>(Kind::Layout)) return fail("unknown node kind");
        n.kind = static_cast<Kind>(kind);
        std::uint16_t count;
        if (!u16(count)) return false;
        for (std::uint16_t i = 0; i < count; ++i) {
            Property p{};
            std::uint8_t id;
            if (!u8(id) || !value(p.value)) return false;
            // The id is not checked: one that no code asks for is stored and has no effect.
            p.id = static_cast<Prop>(id);
            n.properties.push_back(std::move(p));
        }
        if (!u16(count)) return false;
        // Each child needs at least five bytes; a count beyond what is left is a broken file.
        if (count > (size - at) / 5) return fail("child count past the end");
        // The check above bounds this allocation: with 12 bytes left, 12 / 5 allows at most 2
        // children.
        n.children.resize(count);
        for (NodeDesc& child : n.children) {
            if (!node(child, depth + 1)) return false;
        }
        return true;
    }
};

// --- Tree ---------------------------------------------------------------------------------------

Node* makeNode(Kind kind) {
    switch (kind) {
        case Kind::Node: return Node::create();
        case Kind::Sprite: return Sprite::create();
        case Kind::LayerColor: return LayerColor::create({0, 0, 0, 255});  // opaque unless the file says otherwise
        case Kind::Text: return ui::Text::create();
        case Kind::Button: return ui::Button::create();
        case Kind::ImageView: return ui::ImageView::create();
        case Kind::LoadingBar: return ui::LoadingBar::create();
        case Kind::ScrollView: return ui::ScrollView::create();
        case Kind::Layout: return ui::Layout::create();
    }
    return nullptr;
}

// Looks up the first property with this id. One stored with another type counts as absent, and the
// search stops there: a FontSize written as the Int 24 gives null to a float lookup, and the
// default stays. The pointer aims into n, so it is valid only while n is unchanged.
template <class T>
const T* get(const NodeDesc& n, Prop id) {
    for (const Property& p : n.properties) {
        if (p.id == id) return std::get_if<T>(&p.value);
    }
    return nullptr;
}

TextHAlignment hAlign(std::int32_t v) {
    // Numbers other than 1 and 2 fall back to Left, as they do to Top in vAlign(), rather than
    // failing the load.
    return v == 1 ? TextHAlignment::Center : v == 2 ? TextHAlignment::Right : TextHAlignment::Left;
}

TextVAlignment vAlign(std::int32_t v) {
    return v == 1 ? TextVAlignment::Center : v == 2 ? TextVAlignment::Bottom : TextVAlignment::Top;
}

// Kind-specific properties first (they may set a natural size), then the common ones.
void applyKind(Node* node, const NodeDesc& d) {
    // Shared by the sprite, button, image view and loading bar blocks. The blocks are not
    // exclusive: a node runs through each one whose class it derives from, so a widget gets the
    // general widget block and then its own.
    const std::string* image = get<std::string>(d, Prop::Image);
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        if (image && !image->empty() && !sprite->setTexture(*image))
            log("layout: missing picture \"%s\"", image->c_str());
        if (Texture2D* texture = sprite->getTexture()) {
            // Starts from the texture's present settings, so a missing or false flag leaves wrap
            // and filter as they were.
            Texture2D::Parameters params = texture->getTexParameters();
            if (const bool* repeat = get<bool>(d, Prop::Repeat); repeat && *repeat)
                params.wrapS = params.wrapT = Texture2D::Wrap::Repeat;
            if (const bool* nearest = get<bool>(d, Prop::Nearest); nearest && *nearest)
                params.minFilter = params.magFilter = Texture2D::Filter::Nearest;
            texture->setTexParameters(params);
        }
        if (const Vec2* rect = get<Vec2>(d, Prop::TextureRect)) sprite->setTextureRect({0, 0, rect->x, rect->y});
    }
    if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
        // Set before the blocks below load text or pictures, so the choice already holds when they
        // do.
        if (const bool* ignore = get<bool>(d, Prop::IgnoreSize)) widget->ignoreContentAdaptWithSize(*ignore);
    }
    if (auto* text = dynamic_cast<ui::Text*>(node)) {
        if (const std::string* font = get<std::string>(d, Prop::Font)) text->setFontName(*font);
        if (const float* size = get<float>(d, Prop::FontSize)) text->setFontSize(*size);
        if (const Color4B* color = get<Color4B>(d, Prop::TextColor)) text->setTextColor(*color);
        if (const std::int32_t* h = get<std::int32_t>(d, Prop::HAlign)) text->setTextHorizontalAlignment(hAlign(*h));
        if (const std::int32_t* v = get<std::int32_t>(d, Prop::VAlign)) text->setTextVerticalAlignment(vAlign(*v));
        // The box before the text: the text is then drawn once, in its box.
        if (const Vec2* area = get<Vec2>(d, Prop::TextArea)) text->setTextAreaSize({area->x, area->y});
        if (const std::string* s = get<std::string>(d, Prop::Text)) text->setString(*s);
    }
    if (auto* button = dynamic_cast<ui::Button*>(node)) {
        const std::string* pressed = get<std::string>(d, Prop::ImagePressed);
        const std::string* disabled = get<std::string>(d, Prop::ImageDisabled);
        button->loadTextures(image ? *image : "", pressed ? *pressed : "", disabled ? *disabled : "");
        if (const std::string* font = get<std::string>(d, Prop::Font)) button->setTitleFontName(*font);
        if (const float* size = get<float>(d, Prop::FontSize)) button->setTitleFontSize(*size);
        if (const Color4B* color = get<Color4B>(d, Prop::TextColor)) button->setTitleColor(*color);
        if (const std::string* s = get<std::string>(d, Prop::Text)) button->setTitleText(*s);
    }
    if (auto* view = dynamic_cast<ui::ImageView*>(node)) {
        if (image) view->loadTexture(*image);
    }
    if (auto* bar = dynamic_cast<ui::LoadingBar*>(node)) {
        if (image) bar->loadTexture(*image);
        if (const std::int32_t* dir = get<std::int32_t>(d, Prop::Direction))
            bar->setDirection(*dir == 1 ? ui::LoadingBar::Direction::Right : ui::LoadingBar::Direction::Left);
        if (const float* percent = get<float>(d, Prop::Percent)) bar->setPercent(*percent);
    }
    if (auto* layout = dynamic_cast<ui::Layout*>(node)) {
        if (const bool* clip = get<bool>(d, Prop::Clipping)) layout->setClippingEnabled(*clip);
        if (const Color4B* bg = get<Color4B>(d, Prop::BackgroundColor)) layout->setBackGroundColor(*bg);
    }
}

// Runs after applyKind(), so a Size from the file replaces one that came from a picture or text.
// Missing properties leave the node's defaults alone.
void applyCommon(Node* node, const NodeDesc& d) {
    if (const std::string* name = get<std::string>(d, Prop::Name)) node->setName(*name);
    if (const std::int32_t* tag = get<std::int32_t>(d, Prop::Tag)) node->setTag(*tag);
    if (const Vec2* anchor = get<Vec2>(d, Prop::Anchor)) node->setAnchorPoint(*anchor);
    if (const Vec2* size = get<Vec2>(d, Prop::Size)) node->setContentSize({size->x, size->y});
    if (const Vec2* position = get<Vec2>(d, Prop::Position)) node->setPosition(*position);
    if (const Vec2* scale = get<Vec2>(d, Prop::Scale)) node->setScale(scale->x, scale->y);
    if (const float* rotation = get<float>(d, Prop::Rotation)) node->setRotation(*rotation);
    // The node has no parent yet, so this only stores the number; addChild() in buildNode() sorts
    // by it later.
    if (const std::int32_t* z = get<std::int32_t>(d, Prop::ZOrder)) node->setLocalZOrder(*z);
    if (const bool* visible = get<bool>(d, Prop::Visible)) node->setVisible(*visible);
    // Clamped before narrowing: 300 becomes 255, where a plain cast would give 44.
    if (const std::int32_t* opacity = get<std::int32_t>(d, Prop::Opacity))
        node->setOpacity(static_cast<std::uint8_t>(std::clamp(*opacity, 0, 255)));
    // The alpha of Color is dropped; transparency comes from Opacity.
    if (const Color4B* color = get<Color4B>(d, Prop::Color)) node->setColor(color->rgb());
    if (const bool* cascade = get<bool>(d, Prop::CascadeOpacity)) node->setCascadeOpacityEnabled(*cascade);
    if (const bool* cascade = get<bool>(d, Prop::CascadeColor)) node->setCascadeColorEnabled(*cascade);
    if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
        if (const bool* touch = get<bool>(d, Prop::TouchEnabled)) widget->setTouchEnabled(*touch);
        if (const bool* enabled = get<bool>(d, Prop::Enabled)) widget->setEnabled(*enabled);
    }
    if (auto* scroll = dynamic_cast<ui::ScrollView*>(node)) {
        if (const Vec2* inner = get<Vec2>(d, Prop::InnerSize)) scroll->setInnerContainerSize({inner->x, inner->y});
    }
}

Node* buildNode(const NodeDesc& d) {
    Node* node = makeNode(d.kind);
    if (node == nullptr) return nullptr;
    applyKind(node, d);
    applyCommon(node, d);
    // Added in file order, which addChild() keeps among children of equal z.
    for (const NodeDesc& child : d.children) {
        if (Node* c = buildNode(child)) node->addChild(c);
    }
    return node;
}

}  // namespace

std::vector<std::uint8_t> encode(const NodeDesc& root) {
    Writer w;
    for (char c : kMagic) w.u8(static_cast<std::uint8_t>(c));
    w.u16(kVersion);
    w.node(root);
    // The move is needed: w.out is a member, so returning it plainly would copy the bytes.
    return std::move(w.out);
}

// Gives a tree only if the bytes are exactly one layout: magic, version, root and nothing after
// it. The size test comes first so that memcmp() does not read past a short buffer. error may be
// null and is written only on failure.
std::optional<NodeDesc> decode(const std::uint8_t* data, std::size_t size, std::string* error) {
    Reader r{data, size, 0, {}};
    NodeDesc root;
    std::uint16_t version = 0;
    bool ok = true;
    if (size < 4 || std::memcmp(data, kMagic, 4) != 0) {
        ok = r.fail("not a layout file");
    } else {
        r.at = 4;
        ok = r.u16(version) && (version == kVersion || r.fail("unknown version")) && r.node(root, 0) &&
             (r.at == size || r.fail("extra bytes"));
    }
    if (!ok) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    return root;
}

Node* build(const NodeDesc& root) { return buildNode(root); }

Node* load(const std::string& path) {
    const std::vector<std::uint8_t> bytes = FileUtils::instance().getDataFromFile(path);
    // An empty file is reported as missing too.
    if (bytes.empty()) {
        log("layout: \"%s\" is missing", path.c_str());
        return nullptr;
    }
    std::string error;
    std::optional<NodeDesc> root = decode(bytes.data(), bytes.size(), &error);
    if (!root) {
        log("layout: \"%s\" is broken: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    Node* node = build(*root);
    if (node != nullptr) node->setLayoutFile(path);
    return node;
}

}  // namespace engine::layout
