/*
 * Drives buttons, scroll views, loading bars, images and text, and checks what they report and
 * show. WidgetTest writes small pictures into a directory of its own and makes buttons that add to
 * the shared counters clicks and touches. These counters do not tell buttons apart, and a test
 * with several gestures either resets them or compares running totals. The scroll view and text
 * fixtures build on it, one with a long list and one with a fake font renderer. Touches are given
 * in world coordinates.
 */
#include "test_support.h"

#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/FontRasterizer.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using namespace engine;
using enginetest::AssetRootScope;
using enginetest::EngineTest;
using enginetest::TempDir;
using TouchType = ui::Widget::TouchEventType;

namespace {

// Pictures for the widgets in an asset root of their own.
class WidgetTest : public EngineTest {
protected:
    WidgetTest() {
        dir.writePng("btn.png", 100, 40);
        dir.writePng("btn_p.png", 100, 40);
        dir.writePng("btn_d.png", 100, 40);
        dir.writePng("bar.png", 200, 20);
    }

    // A 100 x 40 button centred on `at`, counting its clicks and touch events.
    ui::Button* button(Node* parent, Vec2 at, const std::string& pressed = {}) {
        ui::Button* b = ui::Button::create("btn.png", pressed);
        b->setPosition(at);
        b->addClickEventListener([this](Ref*) { ++clicks; });
        b->addTouchEventListener([this](Ref*, TouchType type) { touches.push_back(type); });
        parent->addChild(b);
        return b;
    }

    // Declared before assets, because members are initialised in this order and assets takes its
    // path. Both are ready when the constructor body writes the pictures.
    TempDir dir;
    AssetRootScope assets{dir.str()};
    int clicks = 0;
    std::vector<TouchType> touches;
};

struct ClickCase {
    const char* name;
    Vec2 down;
    std::vector<Vec2> moves;
    Vec2 up;
    bool clicked;
    std::vector<TouchType> events;
};

// The place of the release decides, not the way there: (500, 640) is off the button, but coming
// back to (400, 650) still clicks. A touch that starts off the button is not taken up even when it
// slides onto it, so it brings no events.
TEST_F(WidgetTest, ButtonClicksOnlyWhenReleasedOnIt) {
    // The button spans x 310..410 and y 620..660.
    const ClickCase cases[] = {
        {"tap", {360, 640}, {}, {360, 640}, true, {TouchType::Began, TouchType::Ended}},
        {"tap on the edge", {310, 620}, {}, {310, 620}, true, {TouchType::Began, TouchType::Ended}},
        {"released off it",
         {360, 640},
         {{360, 700}},
         {360, 700},
         false,
         {TouchType::Began, TouchType::Moved, TouchType::Canceled}},
        {"leaves and comes back",
         {360, 640},
         {{500, 640}, {400, 650}},
         {400, 650},
         true,
         {TouchType::Began, TouchType::Moved, TouchType::Moved, TouchType::Ended}},
        {"starts off it", {300, 640}, {{360, 640}}, {360, 640}, false, {}},
    };
    // One button serves all rows, so each gesture must also leave it ready for the next.
    ui::Button* b = button(scene, {360, 640});
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        touches.clear();
        driver.touchDown(c.down);
        for (Vec2 m : c.moves) driver.touchMove(m);
        driver.touchUp(c.up);
        driver.step();
        EXPECT_EQ(clicks, c.clicked ? 1 : 0);
        EXPECT_EQ(touches, c.events);
        EXPECT_FALSE(b->isHighlighted());
    }
}

TEST_F(WidgetTest, PressedButtonZoomsItsLookAndBack) {
    ui::Button* b = button(scene, {360, 640});
    b->setPressedActionEnabled(true);
    driver.touchDown({360, 640});
    EXPECT_TRUE(b->isHighlighted());
    // The zoom is animated, so time has to pass before the full factor of 1.1 can be read; it must
    // be reached within 0.1 seconds.
    driver.advance(0.1f);
    EXPECT_NEAR(b->getCurrentRenderer()->getScaleX(), 1.1f, 1e-4);
    EXPECT_NEAR(b->getCurrentRenderer()->getScaleY(), 1.1f, 1e-4);
    EXPECT_FLOAT_EQ(b->getScale(), 1);  // the button node keeps its own scale
    driver.touchUp({360, 640});
    driver.advance(0.1f);
    EXPECT_NEAR(b->getCurrentRenderer()->getScaleX(), 1, 1e-4);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, PressedPictureShowsWhileHeld) {
    ui::Button* b = button(scene, {360, 640}, "btn_p.png");
    // Remembered to tell the same sprite coming back from a new one: the normal picture is hidden
    // while the button is held, not replaced.
    Sprite* normal = b->getCurrentRenderer();
    driver.touchDown({360, 640});
    EXPECT_NE(b->getCurrentRenderer(), normal);
    EXPECT_FALSE(normal->isVisible());
    driver.touchUp({360, 640});
    EXPECT_EQ(b->getCurrentRenderer(), normal);
    EXPECT_TRUE(normal->isVisible());
}

TEST_F(WidgetTest, DisabledButtonLetsTheTouchThrough) {
    ui::Button* b = button(scene, {360, 640});
    b->loadTextureDisabled("btn_d.png");
    int behind = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        ++behind;
        return false;
    };
    // Priority 1 puts this listener behind the button, so it sees the touches the button does not
    // swallow. Its callback returns false and so never claims a touch.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);

    driver.tap({360, 640});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behind, 0);  // swallowed by the button

    b->setEnabled(false);
    EXPECT_TRUE(b->getCurrentRenderer()->isVisible());
    // The cache hands out one texture per picture, so asking again gives the very pointer the
    // renderer must show.
    EXPECT_EQ(b->getCurrentRenderer()->getTexture(), Director::getInstance()->getTextureCache()->addImage("btn_d.png"));
    driver.tap({360, 640});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behind, 1);
    EXPECT_EQ(touches.size(), 2u);  // nothing new

    b->setEnabled(true);
    driver.tap({360, 640});
    EXPECT_EQ(clicks, 2);
}

// The press was taken while the button was enabled and the release lies on it, so the enabled
// state has to count after the press too.
TEST_F(WidgetTest, ButtonDisabledWhileHeldDoesNotClick) {
    ui::Button* b = button(scene, {360, 640});
    driver.touchDown({360, 640});
    b->setEnabled(false);  // say the round ends while the finger is down
    driver.touchMove({362, 641});
    driver.touchUp({362, 641});
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTest, ButtonSquashedToNothingCannotBeHit) {
    ui::Button* b = button(scene, {360, 640});
    b->setScale(0);  // as at the end of a zoom-out; the inverse of its transform does not exist
    // The last two points lie inside the button's own 100 x 40 box. If the identity took the place
    // of the missing inverse, world (50, 20) would be read as the local centre and hit.
    for (Vec2 p : {Vec2{360, 640}, Vec2{10, 10}, Vec2{50, 20}}) EXPECT_FALSE(b->hitTest(p));
    driver.tap({50, 20});
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTest, ClickHandlerMayFreeItsOwnButton) {
    bool gone = false;
    auto* b = createObject<enginetest::Probe<ui::Button>>("b", nullptr, &gone);
    b->loadTextureNormal("btn.png");
    b->setPosition(360, 640);
    scene->addChild(b);
    b->addClickEventListener([b](Ref*) { b->removeFromParent(); });
    // The step empties the pool, which leaves the scene holding the button. The handler's
    // removeFromParent then gives up that reference while the click is still being delivered.
    driver.step();
    driver.touchDown({360, 640});
    driver.touchUp({360, 640});
    EXPECT_TRUE(gone);
    // A tap where the button was must not reach a listener left over from it.
    driver.tap({360, 640});
}

// Visibility counts through the whole chain: the panel is two levels above the button, whose own
// flag is still true at first. Then the button alone is hidden under a visible panel, and at last
// both are shown.
TEST_F(WidgetTest, HiddenAncestorTakesItsWidgetsOutOfPlay) {
    Node* panel = Node::create();
    scene->addChild(panel);
    Node* inner = Node::create();
    panel->addChild(inner);
    ui::Button* b = button(inner, {360, 640});
    panel->setVisible(false);
    driver.tap({360, 640});
    EXPECT_EQ(clicks, 0);
    panel->setVisible(true);
    b->setVisible(false);
    driver.tap({360, 640});
    EXPECT_EQ(clicks, 0);
    b->setVisible(true);
    driver.tap({360, 640});
    EXPECT_EQ(clicks, 1);
}

// A 200 x 300 window at (260, 440) onto a 200 x 900 list, shown from its top.
class ScrollViewTest : public WidgetTest {
protected:
    // Shown from its top, the list reaches 900 - 300 = 600 below the window's lower edge, so its y
    // 0 lies at 440 - 600 = -160 in the world. That puts top at -160 + 850 = 690 and hidden at
    // -160 + 250 = 90, both at x 260 + 100 = 360.
    void SetUp() override {
        WidgetTest::SetUp();
        scroll = ui::ScrollView::create();
        scroll->setContentSize({200, 300});
        scroll->setPosition(260, 440);
        scroll->setInnerContainerSize({200, 900});
        scene->addChild(scroll);
        top = button(scroll, {100, 850});     // at y 690 in the world: inside the window
        hidden = button(scroll, {100, 250});  // at y 90: on screen but outside the window
    }

    // Moves the finger in equal parts, up for a positive dy. The release is at the point of the
    // last move and adds no distance.
    void drag(Vec2 from, float dy, int steps) {
        driver.touchDown(from);
        for (int i = 1; i <= steps; ++i)
            driver.touchMove({from.x, from.y + dy * static_cast<float>(i) / static_cast<float>(steps)});
        driver.touchUp({from.x, from.y + dy});
    }

    ui::ScrollView* scroll = nullptr;
    ui::Button* top = nullptr;
    ui::Button* hidden = nullptr;
};

TEST_F(ScrollViewTest, ChildrenLiveInTheInnerContainer) {
    EXPECT_EQ(top->getParent(), scroll->getInnerContainer());
    EXPECT_EQ(scroll->getChildrenCount(), 2u);
    EXPECT_NEAR(top->convertToWorldSpace({50, 20}).y, 690, 1e-3);
    EXPECT_FLOAT_EQ(scroll->getScrollOffset(), 0);
    scroll->jumpToBottom();
    // The offset is counted from the top and ends at 900 - 300 = 600, which is also where the 250
    // percent below is cut off.
    EXPECT_FLOAT_EQ(scroll->getScrollOffset(), 600);
    scroll->jumpToPercentVertical(250);
    EXPECT_FLOAT_EQ(scroll->getScrollOffset(), 600);
    scroll->jumpToTop();
    EXPECT_FLOAT_EQ(scroll->getScrollOffset(), 0);
}

TEST_F(ScrollViewTest, HitTestStopsAtTheClippingWindow) {
    EXPECT_TRUE(hidden->hitTest({360, 90}) == false);
    driver.tap({360, 90});
    EXPECT_EQ(clicks, 0);
    driver.tap({360, 690});
    EXPECT_EQ(clicks, 1);
    // Scrolled into the window, the same button takes touches.
    scroll->jumpToBottom();
    driver.tap({360, 690});
    EXPECT_EQ(clicks, 2);
    // Both buttons add to the same counter, so this tells which one took the second tap: hidden,
    // now at 90 + 600 = 690.
    EXPECT_TRUE(hidden->hitTest({360, 690}));
}

TEST_F(ScrollViewTest, DragMovesTheListWithinItsEnds) {
    // x 270 is left of the buttons, which begin at x 310, so these drags start on the list itself.
    drag({270, 500}, 1000, 20);  // finger up: the list follows towards its bottom
    EXPECT_FLOAT_EQ(scroll->getScrollOffset(), 600);
    // Three moves of 50 take the offset from 600 to exactly 450: a first move that crosses the
    // threshold counts in full.
    drag({270, 700}, -150, 3);
    EXPECT_FLOAT_EQ(scroll->getScrollOffset(), 450);
    drag({270, 700}, -2000, 10);
    EXPECT_FLOAT_EQ(scroll->getScrollOffset(), 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollViewTest, DragPastTheThresholdCancelsTheChildsClick) {
    driver.touchDown({360, 690});
    driver.touchMove({360, 695});  // within the threshold: still a press
    EXPECT_TRUE(top->isHighlighted());
    EXPECT_FLOAT_EQ(scroll->getScrollOffset(), 0);
    // Ten moves, the first of which is 15 away from the press and crosses the threshold. Scrolling
    // counts from the last point before it, 695, so the offset becomes 795 - 695 = 100 and not
    // 105.
    for (float y = 705; y <= 795; y += 10) driver.touchMove({360, y});
    EXPECT_FALSE(top->isHighlighted());
    // The list follows the finger from the move that crossed the threshold on.
    EXPECT_FLOAT_EQ(scroll->getScrollOffset(), 100);
    // The button rose with the list from 690 to 790 and spans y 770..810, so this release is on
    // it; the click stays out because the press was cancelled.
    driver.touchUp({360, 795});  // over the button again, which has moved along
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(touches, (std::vector<TouchType>{TouchType::Began, TouchType::Moved, TouchType::Canceled}));

    touches.clear();
    // Brings the button back to y 690. The move of 10 that follows still clicks, while 15 scrolled
    // above, so the threshold lies between the two.
    scroll->jumpToTop();
    driver.touchDown({360, 690});
    driver.touchMove({360, 700});
    driver.touchUp({360, 700});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(scroll->getScrollOffset(), 0);
}

// The mouse wheel scrolls the list under the pointer a notch at a time, within its ends; not a list the
// pointer is beside, nor a hidden one.
TEST_F(ScrollViewTest, WheelScrollsTheListUnderThePointer) {
    // The rows below need a step between 30 and 300: 20 notches must cover the whole 600, and 2
    // must not run past it.
    const float step = ui::ScrollView::kWheelStep;
    const struct {
        const char* name;
        Vec2 at;
        float notches;
        float offset;  // afterwards
    } turns[] = {
        {"towards the player: down the list", {360, 590}, -2, 2 * step},
        {"away: back up", {360, 590}, 1, step},
        {"not past the bottom", {360, 590}, -20, 600},
        {"nor above the top", {360, 590}, 20, 0},
        {"the pointer beside the list", {200, 590}, -1, 0},
        {"the pointer below it", {360, 400}, -1, 0},
    };
    // The rows run in order on one list, each starting from the offset the row before left. The
    // last two turn down from 0, the direction in which a list scrolled by mistake would show it.
    for (const auto& t : turns) {
        driver.scroll(t.at, t.notches);
        EXPECT_FLOAT_EQ(scroll->getScrollOffset(), t.offset) << t.name;
    }
    scroll->setVisible(false);
    driver.scroll({360, 590}, -1);
    EXPECT_FLOAT_EQ(scroll->getScrollOffset(), 0) << "a hidden list";
}

TEST_F(WidgetTest, LoadingBarClampsItsPercentAndShowsThatShare) {
    ui::LoadingBar* bar = ui::LoadingBar::create("bar.png", 150);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    // The percent given, then the one kept. At 42.5 the renderer shows 200 * 42.5 / 100 = 85 of
    // the picture's width.
    const std::pair<float, float> cases[] = {{-10, 0}, {0, 0}, {42.5f, 42.5f}, {100, 100}, {250, 100}};
    for (const auto& [given, kept] : cases) {
        SCOPED_TRACE(given);
        bar->setPercent(given);
        EXPECT_FLOAT_EQ(bar->getPercent(), kept);
        EXPECT_FLOAT_EQ(bar->getRenderer()->getTextureRect().size.width, 200 * kept / 100);
    }
    bar->setPercent(25);
    EXPECT_FLOAT_EQ(bar->getRenderer()->getTextureRect().origin.x, 0);
    EXPECT_NEAR(bar->getRenderer()->getBoundingBox().getMinX(), 0, 1e-4);
    // From the right, 25 percent is the picture's last quarter, x 150..200, drawn where it lies in
    // the full bar: the picture is cut, not squeezed.
    bar->setDirection(ui::LoadingBar::Direction::Right);
    EXPECT_FLOAT_EQ(bar->getRenderer()->getTextureRect().origin.x, 150);
    EXPECT_NEAR(bar->getRenderer()->getBoundingBox().getMaxX(), 200, 1e-4);
    EXPECT_NEAR(bar->getRenderer()->getBoundingBox().size.width, 50, 1e-4);
}

TEST_F(WidgetTest, ImageViewTakesThePictureSizeUnlessGivenOne) {
    ui::ImageView* image = ui::ImageView::create("bar.png");
    EXPECT_EQ(image->getContentSize(), Size(200, 20));
    // With this off, the given size holds and the renderer is stretched to it: 100 / 200 = 0.5
    // across and 40 / 20 = 2 up.
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize({100, 40});
    EXPECT_EQ(image->getContentSize(), Size(100, 40));
    EXPECT_FLOAT_EQ(image->getRenderer()->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(image->getRenderer()->getScaleY(), 2);
}

// Pictures of text 10 points wide per character and as tall as the font, or as large as the box asked for.
class FakeFonts : public FontRasterizer {
public:
    RefPtr<Texture2D> render(const TextRequest& request) override {
        requests.push_back(request);
        // size() counts bytes, so the width is right for text with one byte per character.
        int w = static_cast<int>(10 * request.text.size());
        int h = static_cast<int>(request.fontSize);
        if (request.dimensions.width > 0 && request.dimensions.height > 0) {
            w = static_cast<int>(request.dimensions.width);
            h = static_cast<int>(request.dimensions.height);
        }
        // A new object starts with one reference and the RefPtr adds its own, so the first is
        // given back. Releasing before the RefPtr exists would free the texture.
        RefPtr<Texture2D> texture(new Texture2D());
        texture->release();  // the pointer holds the only reference
        texture->init(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255));
        return texture;
    }
    // Gains an entry with each render, newest last, so back() is what was asked for most recently.
    std::vector<TextRequest> requests;
};

class TextTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        fonts = new FakeFonts();
        // The director owns the rasterizer from here on; fonts merely looks at it and is valid as
        // long as the director keeps it.
        Director::getInstance()->setFontRasterizer(std::unique_ptr<FontRasterizer>(fonts));
    }
    FakeFonts* fonts = nullptr;
};

TEST_F(TextTest, TextTakesTheSizeOfItsString) {
    ui::Text* text = ui::Text::create("abc", "font.ttf", 20);
    EXPECT_EQ(text->getContentSize(), Size(30, 20));
    EXPECT_EQ(fonts->requests.back().fontPath, "font.ttf");
    // Each setter must lead to a new measurement: 6 characters of 10 make 60 wide, and the font
    // size below then changes the height alone.
    text->setString("abcdef");
    EXPECT_EQ(text->getContentSize(), Size(60, 20));
    text->setFontSize(30);
    EXPECT_EQ(text->getContentSize(), Size(60, 30));
    // The label sits exactly over the widget's box.
    const Rect box = text->getRenderer()->getBoundingBox();
    EXPECT_EQ(box, Rect(0, 0, 60, 30));
    text->setString("");
    EXPECT_EQ(text->getContentSize(), Size(0, 0));
}

TEST_F(TextTest, TextAreaHoldsItsSizeAndPassesAlignmentOn) {
    ui::Text* text = ui::Text::create("abcdef", "font.ttf", 30);
    text->setTextAreaSize({200, 50});
    text->setTextHorizontalAlignment(TextHAlignment::Right);
    text->setTextVerticalAlignment(TextVAlignment::Bottom);
    EXPECT_EQ(text->getContentSize(), Size(200, 50));
    // A reference into the vector: a later render may move its storage, so it must not be used
    // after the setString below.
    const TextRequest& last = fonts->requests.back();
    EXPECT_EQ(last.dimensions, Size(200, 50));
    EXPECT_EQ(last.hAlign, TextHAlignment::Right);
    EXPECT_EQ(last.vAlign, TextVAlignment::Bottom);
    EXPECT_EQ(text->getRenderer()->getBoundingBox(), Rect(0, 0, 200, 50));

    // These 26 characters would be 260 wide on their own; the area set above keeps the size.
    text->setString("a much longer line of text");
    EXPECT_EQ(text->getContentSize(), Size(200, 50));

    text->setString("abcdef");
    text->setTextAreaSize({0, 0});  // back to the natural size
    EXPECT_EQ(text->getContentSize(), Size(60, 30));
    EXPECT_EQ(fonts->requests.back().dimensions, Size(0, 0));
    EXPECT_EQ(text->getRenderer()->getBoundingBox(), Rect(0, 0, 60, 30));
}

// Built on WidgetTest and not TextTest, so the fake renderer is not installed. With no picture to
// measure, a label falls back on its dimensions, and a text without any comes out as 0 x 0.
TEST_F(WidgetTest, LabelWithoutRasterizerIsAsLargeAsItsDimensions) {
    Label* label = Label::createWithTTF("text", "font.ttf", 20, {120, 30});
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(120, 30));
    ui::Text* text = ui::Text::create("text", "font.ttf", 20);
    EXPECT_EQ(text->getContentSize(), Size(0, 0));
}

}  // namespace
