// The layout format end to end: text source, compiled bytes, node tree.
#include "LayoutXml.h"

#include "engine/HeadlessDriver.h"
#include "engine/LayoutFile.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace engine;

namespace {

// Follows layouts through their stages: parseLayoutXml turns source text into a NodeDesc, encode
// writes that as bytes, decode reads the bytes back and build makes the nodes. This sample sets
// properties on several node kinds; one test compares the finished tree with it value by value,
// and another damages its encoded bytes. The other tests aim at single stages, such as
// placeholders, source errors, unknown properties and a missing file. A change to a value here has
// to be matched in the expectations of the first test.
const char* kSample = R"(<Node name="ROOT" size="720,1280">
  <LayerColor name="BG" color="10,20,30" opacity="200" size="100,50" pos="5,6" z="-1"/>
  <Node name="GROUP" pos="360,640" anchor="0.5,0.25" scale="2,3" rotation="45" visible="false" tag="7"
        cascadeOpacity="true" cascadeColor="true" color="100,110,120">
    <Text name="LABEL" text="Привет" font="fonts/none.ttf" fontSize="30" textColor="1,2,3,4" align="center"
          valign="bottom" area="200,80"/>
    <Button name="BTN_OK" text="OK" fontSize="20" enabled="false" touch="true"/>
  </Node>
  <ImageView name="IMG" ignoreSize="false" size="40,30"/>
  <LoadingBar name="BAR" percent="150" direction="right"/>
  <ScrollView name="SCROLL" size="300,200" inner="300,900">
    <Layout name="ROW" size="300,100" background="1,2,3,255" clip="true"/>
  </ScrollView>
</Node>)";

// A source error is recorded as a failure but does not stop the test: the caller gets an empty
// description and goes on.
layout::NodeDesc parse(const std::string& text, const std::map<std::string, std::string>& vars = {}) {
    std::string error;
    auto desc = layoutc::parseLayoutXml(text, "sample.xml", vars, error);
    EXPECT_TRUE(desc) << error;
    return desc ? *desc : layout::NodeDesc{};
}

// Bytes that decode refuses give null, so callers assert on the result before reading the tree.
Node* buildFromBytes(const std::vector<std::uint8_t>& bytes) {
    auto decoded = layout::decode(bytes.data(), bytes.size());
    return decoded ? layout::build(*decoded) : nullptr;
}

class LayoutTest : public ::testing::Test {
protected:
    // Lives as long as each test that builds nodes. The source error test only parses text, so it
    // does without this fixture.
    HeadlessDriver driver;
};

TEST_F(LayoutTest, EveryPropertySurvivesSourceBytesAndTree) {
    Node* root = buildFromBytes(layout::encode(parse(kSample)));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "ROOT");
    EXPECT_EQ(root->getContentSize(), Size(720, 1280));
    // Only direct children count: BG, GROUP, IMG, BAR and SCROLL. LABEL, BTN_OK and ROW sit
    // deeper.
    ASSERT_EQ(root->getChildrenCount(), 5u);

    // The cast checks the node kind along with the name: a node of another class under this name
    // would give null.
    auto* bg = dynamic_cast<LayerColor*>(root->getChildByName("BG"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(bg->getOpacity(), 200);
    EXPECT_EQ(bg->getContentSize(), Size(100, 50));
    EXPECT_EQ(bg->getPosition(), Vec2(5, 6));
    EXPECT_EQ(bg->getLocalZOrder(), -1);
    EXPECT_EQ(root->getChildren().front(), bg) << "negative z sorts first";

    Node* group = root->getChildByName("GROUP");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getPosition(), Vec2(360, 640));
    EXPECT_EQ(group->getAnchorPoint(), Vec2(0.5f, 0.25f));
    EXPECT_FLOAT_EQ(group->getScaleX(), 2);
    EXPECT_FLOAT_EQ(group->getScaleY(), 3);
    EXPECT_FLOAT_EQ(group->getRotation(), 45);
    EXPECT_FALSE(group->isVisible());
    EXPECT_EQ(group->getTag(), 7);
    EXPECT_TRUE(group->isCascadeOpacityEnabled());
    EXPECT_TRUE(group->isCascadeColorEnabled());
    EXPECT_EQ(group->getColor(), (Color3B{100, 110, 120}));

    auto* label = dynamic_cast<ui::Text*>(group->getChildByName("LABEL"));
    ASSERT_NE(label, nullptr);
    // In UTF-8 these six letters take twelve bytes, so a length counted in letters would cut the
    // text.
    EXPECT_EQ(label->getString(), "Привет");
    EXPECT_EQ(label->getFontName(), "fonts/none.ttf");
    EXPECT_FLOAT_EQ(label->getFontSize(), 30);
    EXPECT_EQ(label->getTextColor(), Color4B(1, 2, 3, 4));
    EXPECT_EQ(label->getTextHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(label->getTextVerticalAlignment(), TextVAlignment::Bottom);
    EXPECT_EQ(label->getContentSize(), Size(200, 80)) << "a text area fixes the size";

    auto* button = dynamic_cast<ui::Button*>(group->getChildByName("BTN_OK"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitleText(), "OK");
    // The source sets enabled to false and touch to true; the two flags are kept apart, and
    // disabling the button does not clear the other.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->isTouchEnabled());

    auto* image = dynamic_cast<ui::ImageView*>(root->getChildByName("IMG"));
    ASSERT_NE(image, nullptr);
    // With ignoreSize false the node keeps the 40 by 30 given in the source.
    EXPECT_FALSE(image->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(image->getContentSize(), Size(40, 30));

    auto* bar = dynamic_cast<ui::LoadingBar*>(root->getChildByName("BAR"));
    ASSERT_NE(bar, nullptr);
    // The source says 150, which the bar limits to 100.
    EXPECT_FLOAT_EQ(bar->getPercent(), 100) << "percent is clamped";
    EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::Right);

    auto* scroll = dynamic_cast<ui::ScrollView*>(root->getChildByName("SCROLL"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(300, 900));
    // The lookup goes through the scroll view itself, so callers can find a row by name without
    // asking for the inner container.
    auto* row = dynamic_cast<ui::Layout*>(scroll->getChildByName("ROW"));
    ASSERT_NE(row, nullptr) << "children of a scroll view live in its inner container";
    EXPECT_EQ(row->getParent(), scroll->getInnerContainer());
    EXPECT_TRUE(row->isClippingEnabled());
    EXPECT_EQ(row->getBackGroundColor(), Color4B(1, 2, 3, 255));
}

TEST_F(LayoutTest, PlaceholdersTakeTheGivenValues) {
    // Placeholders may be part of a value: with R as 200, "${R},0,0" becomes "200,0,0" and is then
    // read as a colour. The description goes straight to build here, without passing through
    // bytes.
    const auto desc =
        parse(R"(<Node name="${ID}_ROOT"><LayerColor color="${R},0,0"/></Node>)", {{"ID", "e_food"}, {"R", "200"}});
    Node* root = layout::build(desc);
    EXPECT_EQ(root->getName(), "e_food_ROOT");
    EXPECT_EQ(root->getChildren().front()->getColor().r, 200);
}

TEST(LayoutSource, ErrorsNameFileLineAndProblem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"<Node>\n  <Sprit/>\n</Node>", "sample.xml:2: unknown node kind <Sprit>"},
        {"<Node>\n\n  <Sprite colour=\"1,2,3\"/>\n</Node>", "sample.xml:3: unknown attribute \"colour\" on <Sprite>"},
        {"<Node pos=\"1\"/>", "sample.xml:1: \"pos\" must be two numbers x,y, not \"1\""},
        {"<Node color=\"1,2,300\"/>", "sample.xml:1: \"color\" must be a colour"},
        {"<Node visible=\"yes\"/>", "sample.xml:1: \"visible\" must be true or false"},
        {"<Node>\n<Node name=\"${MISSING}\"/></Node>", "sample.xml:2: no value given for ${MISSING}"},
        {"<Node><Sprite></Node>", "sample.xml:1:"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(layoutc::parseLayoutXml(c.text, "sample.xml", {}, error)) << c.text;
        // rfind with position 0 matches only at the start, so each expected text is a prefix. The
        // unclosed Sprite case uses this to fix the file and line but leave the wording open.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "for " << c.text << " got: " << error;
    }
}

TEST_F(LayoutTest, BrokenFilesLoadAsNothing) {
    const std::vector<std::uint8_t> good = layout::encode(parse(kSample));
    // Changes one byte in a fresh copy, so good stays intact for the other cases and for the cuts
    // below. The offsets used are 0 for the magic, 4 for the version and 6 for the root's kind.
    auto patched = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // One byte after a complete tree is enough to refuse the file: decoding has to end exactly at
    // the end of the data.
    std::vector<std::uint8_t> extra = good;
    extra.push_back(0);
    // A child count of 65535 right after an empty root.
    const std::vector<std::uint8_t> hugeCount = {'O', 'C', 'S', 'B', 1, 0, 0, 0, 0, 0xff, 0xff};
    std::vector<std::uint8_t> deep = {'O', 'C', 'S', 'B', 1, 0};
    // Each record announces one child, so every node nests inside the one before it. The depth
    // limit has to stop this before the data runs out, since the case expects the message about
    // nesting.
    for (int i = 0; i < 200; ++i) deep.insert(deep.end(), {0, 0, 0, 1, 0});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "not a layout file"},
        {"wrong magic", patched(0, 'X'), "not a layout file"},
        {"newer version", patched(4, 2), "unknown version"},
        {"unknown node kind", patched(6, 99), "unknown node kind"},
        {"trailing bytes", extra, "extra bytes"},
        {"child count past the end", hugeCount, "child count past the end"},
        {"nested too deep", deep, "nodes nested too deep"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(layout::decode(c.bytes.data(), c.bytes.size(), &error)) << c.what;
        // The expected text may stand anywhere in the message, unlike in the source error test.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
    // Every cut of a good file is refused, none crashes.
    for (std::size_t n = 0; n < good.size(); ++n) {
        // Only the length shrinks while the buffer stays whole, so decode must go by the length it
        // is given. The full length is left out because it is valid.
        EXPECT_FALSE(layout::decode(good.data(), n)) << "cut at " << n;
    }
}

TEST_F(LayoutTest, UnknownPropertiesAreSkipped) {
    layout::NodeDesc desc;
    // The unknown property comes first on purpose: Name can be read only if decode steps over
    // exactly the bytes of the unknown value.
    desc.properties.push_back({static_cast<layout::Prop>(250), std::string("from a newer compiler")});
    desc.properties.push_back({layout::Prop::Name, std::string("KEPT")});
    Node* root = buildFromBytes(layout::encode(desc));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "KEPT");
}

// load answers a missing file with null, so its result has to be checked before it is used as a
// tree.
TEST_F(LayoutTest, MissingFileLoadsAsNothing) { EXPECT_EQ(layout::load("interface/none.csb"), nullptr); }

}  // namespace
