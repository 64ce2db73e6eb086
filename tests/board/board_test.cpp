// The letter board: cell layout, tile pooling, taps and their animation, hit tests, the wrong-word shake,
// the keyboard operations and the shake action itself.
#include "GameFixture.h"

#include "LayoutXml.h"
#include "board/Shake.h"
#include "board/WGameCell.h"
#include "board/WGameGrid.h"
#include "board/WGameLetter.h"
#include "board/WGamePlane.h"
#include "board/WLetterCase.h"
#include "core/WUtils.h"

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/LayoutFile.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

constexpr float kTile = 128;        // side of the default tile picture
constexpr float kLayoutTile = 100;  // side of the picture in the test's tile layout
const char* const kTileLayout = "interface/test/letter.csb";
// A different file from dotted_border.png, so a test can tell from a cell's texture whether a
// picture change reached it.
const char* const kSlotPicture = "graphics/episodes/shared/game/border.png";

// The picture and the text sit one level down, under INNER, so the tile has to find them by name
// below its direct children.
const char* const kLetterXml = R"(<Node name="LETTER">
  <Node name="INNER">
    <Sprite name="BACKGROUND" image="graphics/test/tile100.png"/>
    <Text name="TEXT" text="?" fontSize="80"/>
  </Node>
</Node>)";

// The count is a running total, so a test that plays sounds during its preparation must compare
// two readings, not one.
int played(const std::string& path) { return Director::getInstance()->getAudio()->timesPlayed(path); }

}  // namespace

// A running scene with one board on it, placed and scaled so that board and world coordinates differ.
class BoardTest : public GameFixture {
protected:
    // Every file is written before load() and before the plane is created, so the pictures are on
    // disk when the board first asks for them. A failed ASSERT here makes the test framework skip
    // the test body, so a test never runs with a null mPlane.
    void SetUp() override {
        writePng("graphics/episodes/shared/game/letter_bg.png", 128);
        writePng("graphics/episodes/shared/game/dotted_border.png", 128);
        writePng(kSlotPicture, 128);
        writePng("graphics/test/tile100.png", 100);
        std::string error;
        auto desc = layoutc::parseLayoutXml(kLetterXml, "letter.xml", {}, error);
        ASSERT_TRUE(desc) << error;
        const std::vector<std::uint8_t> bytes = layout::encode(*desc);
        writeAsset(kTileLayout, std::string(bytes.begin(), bytes.end()));
        load();

        mScene = Scene::create();
        Director::getInstance()->runWithScene(mScene);
        mPlane = WGamePlane::create();
        ASSERT_NE(mPlane.get(), nullptr);
        mPlane->setPosition(360, 700);
        // A cell side of 122.4 board units is drawn 91.8 world units wide. A hit test that forgets
        // the board's scale therefore gives a different answer from a right one.
        mPlane->setScale(0.75f);
        mScene->addChild(mPlane.get());
        mDriver->step();
    }

    // Every byte is 200, alpha included: the tests depend on the side of the picture, not on what
    // it shows.
    void writePng(const std::string& path, int side) {
        const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side * side * 4), 200);
        const std::vector<std::uint8_t> png = encodePng(side, side, rgba);
        writeAsset(path, std::string(png.begin(), png.end()));
    }

    // Where a tile's picture is centred, in world coordinates.
    Vec2 centre(WGameLetter* tile) { return mPlane->convertToWorldSpace(tile->getPosition()); }
    // Calls the board's handler directly, without the event dispatcher, and returns whether the
    // board took the touch. The touch and the event live only for this call.
    bool touch(Vec2 world) {
        Touch t(0, world);
        EventTouch event(EventTouch::Phase::Began);
        return mPlane->onTouchBegin(&t, &event);
    }
    // Lets every fade finish.
    void settle() { mDriver->advance(0.5f); }
    WGameCell* answerCell(int i) { return mPlane->getWordGrid()->getCell(i); }
    WGameCell* slot(int i) { return mPlane->getLettersGrid()->getCell(i); }
    // Every tile of the board's pool.
    std::vector<WGameLetter*> pool(const std::u16string& letters) {
        // The order is by letter, then by copy number, so two results can be compared as a whole:
        // equal vectors mean the same nodes and no new ones.
        std::vector<WGameLetter*> all;
        for (char16_t c : letters) {
            for (const auto& tile : mPlane->getAlphabetTiles(c)) all.push_back(tile.get());
        }
        return all;
    }

    // A plain pointer, unlike mPlane, which holds a reference of its own besides the one the scene
    // has.
    Scene* mScene = nullptr;
    RefPtr<WGamePlane> mPlane;
};

TEST_F(BoardTest, CellsAreLaidOutByTheirCountAndMode) {
    // The positions are in the board's own coordinates and in index order. The slots fill rows of
    // up to five, while the answer stays in one row.
    struct Case {
        std::u16string word, letters;
        float answerSide;
        std::vector<Vec2> answers;
        float slotSide;
        std::vector<Vec2> slots;
    };
    // Seven answer cells share a width of 720, so the step is 720 / 7 = 102.86 and the side 85
    // percent of it, 87.43. With five cells or fewer the step stays at 720 / 5 = 144, which gives
    // the side 0.85 * 144 = 122.4.
    const float side7 = 0.85f * 720 / 7;
    const float step7 = 720.f / 7;
    const Case cases[] = {
        {u"WORD",
         u"WORDXYZ",
         122.4f,
         {{-216, 122.4f}, {-72, 122.4f}, {72, 122.4f}, {216, 122.4f}},
         122.4f,
         {{-288, -61.2f}, {-144, -61.2f}, {0, -61.2f}, {144, -61.2f}, {288, -61.2f}, {-72, -205.2f}, {72, -205.2f}}},
        {u"LETTERS",
         u"LETTERS",
         side7,
         {{-3 * step7, side7},
          {-2 * step7, side7},
          {-step7, side7},
          {0, side7},
          {step7, side7},
          {2 * step7, side7},
          {3 * step7, side7}},
         122.4f,
         {{-288, -61.2f}, {-144, -61.2f}, {0, -61.2f}, {144, -61.2f}, {288, -61.2f}, {-72, -205.2f}, {72, -205.2f}}},
        {u"AB", u"ABC", 122.4f, {{-72, 122.4f}, {72, 122.4f}}, 122.4f, {{-144, -61.2f}, {0, -61.2f}, {144, -61.2f}}},
    };
    // The cases run on one board without a rebuild of the scene, so the answer row goes from four
    // cells to seven and then to two. Leftovers of a longer word would show up in the last case.
    for (const Case& c : cases) {
        SCOPED_TRACE(WUtils::toU8String(c.word));
        mPlane->buildField(c.word, c.letters);
        for (auto [grid, side, positions] : {std::tuple{mPlane->getWordGrid(), c.answerSide, &c.answers},
                                             std::tuple{mPlane->getLettersGrid(), c.slotSide, &c.slots}}) {
            // Fatal, because the loop below asks the grid for each of these cells by index.
            ASSERT_EQ(grid->getCount(), static_cast<int>(positions->size()));
            EXPECT_NEAR(grid->getCellSize(), side, 1e-3);
            // The gap is the other 15 percent of the step: 122.4 * 0.15 / 0.85 = 21.6, and 122.4 +
            // 21.6 = 144.
            EXPECT_NEAR(grid->getSpacing(), side * 0.15f / 0.85f, 1e-3);
            for (std::size_t i = 0; i < positions->size(); ++i) {
                WGameCell* cell = grid->getCell(static_cast<int>(i));
                EXPECT_NEAR(cell->getPositionX(), (*positions)[i].x, 1e-3) << i;
                EXPECT_NEAR(cell->getPositionY(), (*positions)[i].y, 1e-3) << i;
                // Cells reach their side by scaling, so the drawn width is the content width times
                // the scale.
                EXPECT_NEAR(cell->getScale() * cell->getContentSize().width, side, 1e-3) << i;
                EXPECT_EQ(cell->getIndex(), static_cast<int>(i));
            }
        }
        // Each tile sits in its own slot at the slot's side.
        for (int i = 0; i < mPlane->letterCount(); ++i) {
            WGameLetter* tile = mPlane->getLetter(i);
            EXPECT_EQ(tile->getLetter(), c.letters[static_cast<std::size_t>(i)]);
            EXPECT_EQ(tile->getDefCell(), slot(i));
            EXPECT_EQ(tile->getPosition(), slot(i)->getPosition());
            // For the default picture the scale is 122.4 / 128, about 0.956.
            EXPECT_NEAR(tile->getScale() * kTile, c.slotSide, 1e-3);
        }
        // getWord writes an underscore for each empty answer cell, so its length is the cell count
        // even before the first tap.
        EXPECT_EQ(mPlane->getWord(), std::u16string(c.word.size(), u'_'));
    }
}

TEST_F(BoardTest, ARowIsFullOnlyWhenItHasCellsAndAllHoldATile) {
    // An empty word makes a row of no cells: judged as full, it was judged wrong every frame forever.
    mPlane->buildField(u"", u"AB");
    EXPECT_FALSE(mPlane->isFull());
    mPlane->buildField(u"A", u"AB");
    EXPECT_FALSE(mPlane->isFull());
    // Taps whichever of the two tiles carries the A. With one answer cell a single tap fills the
    // row.
    touch(centre(mPlane->getLetter(mPlane->getLetter(0)->getLetter() == u'A' ? 0 : 1)));
    EXPECT_TRUE(mPlane->isFull());
}

TEST_F(BoardTest, GridsKeepTheirCellsForLaterWords) {
    mPlane->buildField(u"ABCDEF", u"ABCDEFG");
    WGameGrid* grid = mPlane->getLettersGrid();
    // The cells of the longest row so far, kept to show later that the grid hands out the same
    // objects and not equal new ones.
    std::vector<WGameCell*> made;
    for (int i = 0; i < 7; ++i) made.push_back(grid->getCell(i));

    mPlane->buildField(u"AB", u"ABC");
    // getCellsMade counts the cells ever created, not those in use: three slots are needed now and
    // the count stays at 7.
    EXPECT_EQ(grid->getCellsMade(), 7);
    for (int i = 3; i < 7; ++i) EXPECT_FALSE(made[static_cast<std::size_t>(i)]->isVisible()) << i;
    // The answer grid had six cells and uses two. Cell 2 can still be fetched by index, but it
    // must be hidden.
    EXPECT_FALSE(mPlane->getWordGrid()->getCell(2)->isVisible());

    mPlane->buildField(u"ABCDE", u"ABCDEFGH");
    // Eight letters need the seven old cells and just one new one.
    EXPECT_EQ(grid->getCellsMade(), 8);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(grid->getCell(i), made[static_cast<std::size_t>(i)]) << i;
        EXPECT_TRUE(grid->getCell(i)->isVisible()) << i;
    }
    // Cell 6 comes back in the second row of three, which is centred.
    EXPECT_NEAR(grid->getCell(6)->getPositionX(), 0, 1e-3);
    // One step of 144 below the first row: -61.2 - 144 = -205.2. In the seven-letter word the
    // second row held two cells, so cell 6 stood at x = 72 and had to be moved.
    EXPECT_NEAR(grid->getCell(6)->getPositionY(), -205.2f, 1e-3);
    // Each slot is linked to this word's tile, not to a tile of an earlier word.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(grid->getCell(i)->getLetter(), mPlane->getLetter(i)) << i;
}

TEST_F(BoardTest, TilesAreReusedByLetterAndCopy) {
    const std::vector<WGameLetter*> before = pool(u"ABNX");
    ASSERT_EQ(before.size(), 4u);  // one tile per alphabet letter from the start

    // The letters are B, A, N, A, N, A, X: the pool has to grow by two tiles for A and one for N,
    // and copy k of a letter takes tile k of that letter's list.
    mPlane->buildField(u"BANANA", u"BANANAX");
    const WGameLetter* firstA = mPlane->getAlphabetTiles(u'A')[0].get();
    EXPECT_EQ(mPlane->getLetter(1), firstA);
    EXPECT_EQ(mPlane->getAlphabetTiles(u'A').size(), 3u);
    EXPECT_EQ(mPlane->getAlphabetTiles(u'N').size(), 2u);
    EXPECT_EQ(mPlane->getLetter(0), mPlane->getAlphabetTiles(u'B')[0].get());
    EXPECT_EQ(mPlane->getLetter(3), mPlane->getAlphabetTiles(u'A')[1].get());
    EXPECT_EQ(mPlane->getLetter(5), mPlane->getAlphabetTiles(u'A')[2].get());
    // Leaves the tile linked to an answer cell with a fade running, the state that the next
    // buildField has to clear.
    mPlane->select(mPlane->getLetter(1));
    mDriver->advance(0.05f);  // the next word comes in the middle of the fade
    ASSERT_LT(firstA->getOpacity(), 255);

    // Letters all seen before: no new node, and the same copy of a letter gets the same tile.
    const std::vector<WGameLetter*> afterFirst = pool(u"ABNX");
    // Needs two A, two N and one B, fewer than the pool holds by now, so the X and the third A are
    // left over.
    mPlane->buildField(u"NAAN", u"ANNAB");
    EXPECT_EQ(pool(u"ABNX"), afterFirst);
    EXPECT_EQ(mPlane->getLetter(0), firstA);
    EXPECT_EQ(mPlane->getLetter(3), mPlane->getAlphabetTiles(u'A')[1].get());
    // A reused tile starts fresh in its new slot, whatever it did in the last word.
    EXPECT_FALSE(firstA->isInWord());
    EXPECT_EQ(firstA->getPosition(), slot(0)->getPosition());
    EXPECT_EQ(firstA->getOpacity(), 255);
    // A fade that kept running would later carry the tile to the answer cell of the old word. The
    // position is checked again after settle() for the same reason.
    EXPECT_EQ(firstA->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(mPlane->getWord(), u"____");
    settle();
    EXPECT_EQ(firstA->getPosition(), slot(0)->getPosition());
    // Tiles of the last word that this one does not use are out of sight, and a tap where one was finds none.
    WGameLetter* unused = mPlane->getAlphabetTiles(u'X')[0].get();
    EXPECT_FALSE(unused->isVisible());
    EXPECT_FALSE(mPlane->getAlphabetTiles(u'A')[2]->isVisible());
    // The hidden tile still has a position, so the point is taken from there; pickLetter has to
    // pass over tiles that are not visible.
    EXPECT_EQ(mPlane->pickLetter(unused->getParent()->convertToWorldSpace(unused->getPosition())), nullptr);
}

TEST_F(BoardTest, LettersOutsideTheAlphabetGetNewTilesWithTheCurrentLook) {
    mPlane->setLetterFileName(kTileLayout);
    // The look of the alphabet's tiles changes at once.
    WGameLetter* a = mPlane->getAlphabetTiles(u'A')[0].get();
    ASSERT_NE(a->getBackground(), nullptr);
    EXPECT_EQ(a->getBackground()->getName(), "BACKGROUND");
    // The content size follows the layout's picture, 100 instead of 128, and the scale for a slot
    // is worked out from it.
    EXPECT_EQ(a->getContentSize().width, kLayoutTile);

    mPlane->buildField(u"ЖA", u"ЖAЖ");
    ASSERT_EQ(mPlane->getAlphabetTiles(u'Ж').size(), 2u);
    // Both Ж tiles are made by buildField after the layout was set, so they must use it from the
    // start. Their scale is 122.4 / 100 = 1.224.
    for (int i : {0, 2}) {
        WGameLetter* tile = mPlane->getLetter(i);
        ASSERT_NE(tile->getText(), nullptr);
        // The tile keeps its letter as one UTF-16 unit, while the text node holds UTF-8.
        EXPECT_EQ(tile->getText()->getString(), "Ж");
        EXPECT_EQ(tile->getText()->getName(), "TEXT");
        // The layout's picture is the size the tile is scaled by.
        EXPECT_NEAR(tile->getScale() * kLayoutTile, 122.4f, 1e-3);
    }
}

TEST_F(BoardTest, TapsFillTheFirstFreeCellAndSendAnswerTilesHome) {
    mPlane->buildField(u"CAT", u"CATDOG");
    WGameLetter* c = mPlane->getLetter(0);
    WGameLetter* a = mPlane->getLetter(1);
    WGameLetter* t = mPlane->getLetter(2);
    // Two of three cells are filled here, so the row must not count as full after either tap.
    for (WGameLetter* tile : {c, a}) {
        EXPECT_TRUE(touch(centre(tile)));
        EXPECT_FALSE(mPlane->isFull());
    }
    EXPECT_TRUE(touch(centre(t)));
    EXPECT_TRUE(mPlane->isFull());
    EXPECT_EQ(mPlane->getWord(), u"CAT");
    // The current index is that of the answer cell the tile is linked to, not that of its slot.
    EXPECT_EQ(t->getCurrentIndex(), 2);
    settle();
    EXPECT_EQ(t->getPosition(), answerCell(2)->getPosition());

    // The tile in the middle goes home and leaves a gap, which the next tile fills.
    EXPECT_TRUE(touch(centre(a)));
    // The other letters do not close up: T keeps cell 2, and the empty cell 1 reads as an
    // underscore.
    EXPECT_EQ(mPlane->getWord(), u"C_T");
    EXPECT_FALSE(mPlane->isFull());
    EXPECT_FALSE(a->isInWord());
    // The link to the slot is back before the fade ends; the picture arrives only after settle().
    EXPECT_EQ(slot(1)->getLetter(), a);
    settle();
    EXPECT_EQ(a->getPosition(), slot(1)->getPosition());
    EXPECT_NEAR(a->getScale() * kTile, 122.4f, 1e-3);

    WGameLetter* g = mPlane->getLetter(5);
    EXPECT_TRUE(touch(centre(g)));
    EXPECT_EQ(mPlane->getWord(), u"CGT");
    // The search for a free cell starts at the left, so G takes cell 1 although cell 2 after it is
    // filled.
    EXPECT_EQ(g->getCurrentIndex(), 1);
    // A tile is linked to one cell at a time: while it is in the answer, its own slot is empty.
    EXPECT_EQ(slot(5)->getLetter(), nullptr);
    // One click for each tap, in either direction: C, A, T, then A going home, then G.
    EXPECT_EQ(played("sounds/click.mp3"), 5);
}

TEST_F(BoardTest, TheLinksChangeAtOnceAndThePictureFollowsAfterTheFade) {
    mPlane->buildField(u"AB", u"AB");
    WGameLetter* a = mPlane->getLetter(0);
    const Vec2 home = a->getPosition();
    ASSERT_TRUE(touch(centre(a)));
    EXPECT_TRUE(a->isInWord());
    // The tile already belongs to the word but has not moved, so game logic has to read the links
    // and not the positions.
    EXPECT_EQ(a->getPosition(), home);

    // Fading out in place, then at the answer cell at its side, fading in.
    mDriver->advance(0.05f);
    EXPECT_LT(a->getOpacity(), 255);
    EXPECT_EQ(a->getPosition(), home);
    // 0.12 s after the tap. The fade-out has ended between the two readings, the tile has jumped,
    // and the fade-in is not yet done.
    mDriver->advance(0.07f);
    EXPECT_EQ(a->getPosition(), answerCell(0)->getPosition());
    EXPECT_LT(a->getOpacity(), 255);
    settle();
    EXPECT_EQ(a->getOpacity(), 255);

    // A second tap in the middle of an animation already sees the tile in the word.
    ASSERT_TRUE(touch(centre(a)));
    mDriver->advance(0.05f);
    // The tap before sent the tile home, and this call comes while that fade is running. select
    // goes by the links, so it puts the tile back into the word, and the new animation has to
    // replace the old one or the tile would end up in its slot.
    mPlane->select(a);
    EXPECT_TRUE(a->isInWord());
    settle();
    EXPECT_EQ(a->getPosition(), answerCell(0)->getPosition());
    EXPECT_EQ(a->getOpacity(), 255);
}

TEST_F(BoardTest, ATapOnAFullRowClicksAndFadesButTheTileStays) {
    mPlane->buildField(u"AB", u"ABC");
    mPlane->select(mPlane->getLetter(0));
    mPlane->select(mPlane->getLetter(1));
    settle();
    // The third letter has no free cell left, since the answer has only two.
    WGameLetter* decoy = mPlane->getLetter(2);
    const Vec2 home = decoy->getPosition();
    // Read after the two selections, so the difference below belongs to the one tap.
    const int clicks = played("sounds/click.mp3");

    EXPECT_TRUE(touch(centre(decoy)));
    EXPECT_EQ(played("sounds/click.mp3"), clicks + 1);
    mDriver->advance(0.05f);
    // The fade runs even though no link changes, so the player sees that the tap was noticed.
    EXPECT_LT(decoy->getOpacity(), 255);
    settle();
    EXPECT_FALSE(decoy->isInWord());
    EXPECT_EQ(decoy->getPosition(), home);
    EXPECT_EQ(decoy->getOpacity(), 255);
    EXPECT_EQ(mPlane->getWord(), u"AB");
}

TEST_F(BoardTest, HitsUseThePictureAsItIsDrawn) {
    mPlane->buildField(u"AB", u"AB");
    WGameLetter* a = mPlane->getLetter(0);
    // Half the drawn side in world units: the tile's scale times the board's.
    const float half = 122.4f / 2 * 0.75f;
    const Vec2 c = centre(a);
    // Half the drawn side is 122.4 / 2 * 0.75 = 45.9 world units. The offsets lie half a unit
    // inside or outside that edge, at 45.4 and 46.4, and the last one at 63.
    const struct {
        Vec2 offset;
        bool hit;
    } cases[] = {
        {{0, 0}, true},
        {{half - 0.5f, half - 0.5f}, true},
        {{-half + 0.5f, 0}, true},
        {{half + 0.5f, 0}, false},
        {{0, -half - 0.5f}, false},
        // Inside the unscaled picture, outside the drawn one.
        {{kTile / 2 - 1, 0}, false},
    };
    for (const auto& [offset, hit] : cases) {
        const Vec2 p{c.x + offset.x, c.y + offset.y};
        EXPECT_EQ(a->isTouched(p), hit) << offset.x << "," << offset.y;
        // Compared with the tile and not with null, because a miss on A can be a hit on B: the
        // centres are 144 * 0.75 = 108 apart, so B begins at 108 - 45.9 = 62.1, and the offset of
        // 63 lands on it.
        EXPECT_EQ(mPlane->pickLetter(p) == a, hit) << offset.x << "," << offset.y;
    }
    // A cell uses the same drawn bounds as the tile that lies in it.
    EXPECT_TRUE(slot(0)->isTouched(c));
    EXPECT_FALSE(slot(0)->isTouched({c.x + half + 0.5f, c.y}));
}

TEST_F(BoardTest, TouchesThatHitNoTileOrAHiddenBoardAreNotTaken) {
    mPlane->buildField(u"AB", u"AB");
    const Vec2 between = mPlane->convertToWorldSpace({0, -61.2f});  // the gap between the two slots
    EXPECT_FALSE(touch(between));
    // A hidden board has to refuse taps and keys alike, although its tiles keep their places and
    // their links.
    mPlane->setVisible(false);
    EXPECT_FALSE(touch(centre(mPlane->getLetter(0))));
    EXPECT_EQ(mPlane->selectByLetter(u'a'), nullptr);
    // A click would mean that a tile was selected on the way, even if the touch was then reported
    // as not taken.
    EXPECT_EQ(played("sounds/click.mp3"), 0);
    EXPECT_EQ(mPlane->getWord(), u"__");
}

// A link has two sides: the tile knows its cell and the cell knows its tile. resetToDef and
// setParent change both sides, while reset clears only the tile's side, so its caller has to deal
// with the cell.
TEST_F(BoardTest, TileLinksFollowTheirCells) {
    mPlane->buildField(u"ABC", u"ABC");
    WGameLetter* c = mPlane->getLetter(2);
    for (int i = 0; i < 3; ++i) mPlane->select(mPlane->getLetter(i));
    settle();
    EXPECT_EQ(c->getCurrentIndex(), 2);

    // Relinking alone does not move the tile; placing puts it home at the slot's side.
    const Vec2 inRow = c->getPosition();
    c->resetToDef();
    EXPECT_EQ(c->getPosition(), inRow);
    EXPECT_EQ(answerCell(2)->getLetter(), nullptr);
    EXPECT_EQ(slot(2)->getLetter(), c);
    // updatePos places the tile at the cell it is linked to now, at once and without a fade.
    c->updatePos();
    EXPECT_EQ(c->getPosition(), slot(2)->getPosition());

    WGameLetter* b = mPlane->getLetter(1);
    // The parent here is the cell that holds the tile. With null the tile ends up in no cell: its
    // answer cell is emptied and its index becomes -1.
    b->setParent(nullptr);
    EXPECT_EQ(answerCell(1)->getLetter(), nullptr);
    EXPECT_EQ(b->getCurrentIndex(), -1);
    EXPECT_EQ(mPlane->getWord(), u"A__");

    WGameLetter* a = mPlane->getLetter(0);
    a->reset();
    EXPECT_EQ(a->getCurrentIndex(), -1);
    EXPECT_EQ(a->getDefCell(), nullptr);
    // reset does not touch the cell it forgot.
    EXPECT_EQ(answerCell(0)->getLetter(), a);
}

TEST_F(BoardTest, ResetToDefSendsEveryTileHomeAtOnce) {
    mPlane->buildField(u"ABC", u"ABCD");
    // Spells DAC and leaves B in its slot, so the reset meets tiles that have to move and one that
    // is already home.
    for (int i : {3, 0, 2}) mPlane->select(mPlane->getLetter(i));
    settle();
    // There is no settle() after this call: unlike the reset after a wrong word, it places the
    // tiles immediately.
    mPlane->resetToDef();
    EXPECT_EQ(mPlane->getWord(), u"___");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mPlane->getLetter(i)->getPosition(), slot(i)->getPosition()) << i;
}

TEST_F(BoardTest, AWrongWordShakesTheTilesHome) {
    mPlane->buildField(u"ABC", u"ABCD");
    // Spells DBA, with C still in its slot. The shake is checked for all four tiles, in the row or
    // not.
    for (int i : {3, 1, 0}) mPlane->select(mPlane->getLetter(i));
    settle();
    std::vector<Vec2> start;
    for (int i = 0; i < 4; ++i) start.push_back(mPlane->getLetter(i)->getPosition());

    mPlane->resetFailToDef();
    // The row is empty from the first moment, while the pictures are still in the answer cells.
    EXPECT_EQ(mPlane->getWord(), u"___");
    bool moved = false;
    // The shake and the fade-out last 0.1 s, around where each tile was.
    for (int frame = 0; frame < 5; ++frame) {
        mDriver->step();
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = mPlane->getLetter(i)->getPosition();
            // The limit of 5 holds only until the tiles jump to their slots, so the loop has to
            // end before the fade-out does.
            EXPECT_LE(std::abs(p.x - start[static_cast<std::size_t>(i)].x), 5.f) << frame << " " << i;
            EXPECT_LE(std::abs(p.y - start[static_cast<std::size_t>(i)].y), 5.f) << frame << " " << i;
            // Collected over all tiles and frames, because a single random offset may be too small
            // to tell from none.
            moved = moved || !(p == start[static_cast<std::size_t>(i)]);
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_LT(mPlane->getLetter(0)->getOpacity(), 255);
    settle();
    for (int i = 0; i < 4; ++i) {
        WGameLetter* tile = mPlane->getLetter(i);
        EXPECT_EQ(tile->getPosition(), slot(i)->getPosition()) << i;
        EXPECT_EQ(tile->getOpacity(), 255) << i;
        // Nothing may be left running, or a later frame could still move or fade the tile.
        EXPECT_EQ(tile->getNumberOfRunningActions(), 0u) << i;
    }
}

TEST_F(BoardTest, TheKeyboardTypesAndErasesThroughTheSamePath) {
    mPlane->buildField(u"ЁЖА", u"AЁaЖAЁ");  // the tiles carry what the content gives, here mixed case
    struct Step {
        char16_t key;  // 0: erase
        int tile;      // index of the tile expected, -1 for none
        std::u16string word;
    };
    // A key takes the first matching tile that is not in the word, in either case of the letter.
    // So the first ё gives tile 1 and the later one, with tile 1 in use, gives tile 5; likewise a
    // and A give tiles 0 and 2.
    const Step steps[] = {
        {u'ё', 1, u"Ё__"}, {u'a', 0, u"ЁA_"}, {u'A', 2, u"ЁAa"},  {u'ж', 3, u"ЁAa"},  // full: the tile stays
        {0, 2, u"ЁA_"},    {0, 0, u"Ё__"},    {u'q', -1, u"Ё__"}, {u'Ж', 3, u"ЁЖ_"}, {u'ё', 5, u"ЁЖЁ"},
        {0, 5, u"ЁЖ_"},    {0, 3, u"Ё__"},    {0, 1, u"___"},     {0, -1, u"___"},
    };
    int clicks = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(WUtils::toU8String(s.word) + " after key " + std::to_string(s.key));
        WGameLetter* got = s.key ? mPlane->selectByLetter(s.key) : mPlane->removeLastLetter();
        EXPECT_EQ(got, s.tile < 0 ? nullptr : mPlane->getLetter(s.tile));
        EXPECT_EQ(mPlane->getWord(), s.word);
        // A tile returned on a full row clicks too, although it stays. Of the 13 steps only the
        // unknown q and the erase on an empty row return null, so 11 clicks are expected.
        if (got) ++clicks;
    }
    EXPECT_EQ(played("sounds/click.mp3"), clicks);
    // The steps end with an empty row, so every tile has to come to rest in its slot, even those
    // whose fades were cut short by the next key.
    settle();
    for (int i = 0; i < mPlane->letterCount(); ++i)
        EXPECT_EQ(mPlane->getLetter(i)->getPosition(), slot(i)->getPosition()) << i;
}

TEST_F(BoardTest, KeyboardErasesTheHighestFilledCellPastAGap) {
    mPlane->buildField(u"ABC", u"ABC");
    for (int i = 0; i < 3; ++i) mPlane->select(mPlane->getLetter(i));
    mPlane->select(mPlane->getLetter(2));  // "AB_"
    mPlane->select(mPlane->getLetter(0));  // "_B_"
    // The cells before and after the gap are empty, so the search must run down from the end to
    // the first filled cell, here cell 1, and must not give up at the empty last one.
    EXPECT_EQ(mPlane->removeLastLetter(), mPlane->getLetter(1));
    EXPECT_EQ(mPlane->getWord(), u"___");
}

TEST_F(BoardTest, CellPicturesChangeOnlyForAPath) {
    mPlane->buildField(u"AB", u"AB");
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* dotted = cache->addImage("graphics/episodes/shared/game/dotted_border.png");
    Texture2D* frame = cache->addImage(kSlotPicture);

    // An empty path means no change. Grid 1 is the letter slots, and an index without a grid is
    // ignored.
    mPlane->setCellFileName("", 1);
    EXPECT_EQ(slot(0)->getBorder()->getTexture(), dotted);
    mPlane->setCellFileName(kSlotPicture, 1);
    mPlane->setCellFileName(kSlotPicture, 2);  // no such grid
    EXPECT_EQ(slot(1)->getBorder()->getTexture(), frame);
    EXPECT_EQ(answerCell(0)->getBorder()->getTexture(), dotted);

    // Both grids need more cells than before. The new ones must take the picture set for their own
    // grid, not the default for all.
    mPlane->buildField(u"ABC", u"ABCDEFG");
    EXPECT_EQ(slot(6)->getBorder()->getTexture(), frame);
    EXPECT_EQ(answerCell(2)->getBorder()->getTexture(), dotted);
    // The stored path stays empty for a grid that was never given one, although its cells do show
    // a picture.
    EXPECT_EQ(mPlane->getWordGrid()->getCellFileName(), "");
}

TEST(LetterCase, MatchesTheLettersOfTheGameLanguages) {
    // The pairs cover the different distances between small and capital letters: 32 for a, à and
    // а, 80 for ё, and ÿ, whose capital lies in another block. The signs ÷ and × are also 32 apart
    // without being a pair, and the characters ` and { stand just before a and just after z.
    const std::pair<char16_t, char16_t> cases[] = {
        {u'a', u'A'},
        {u'z', u'Z'},
        {u'A', u'A'},
        {u'à', u'À'},
        {u'é', u'É'},
        {u'ø', u'Ø'},
        {u'þ', u'Þ'},
        {u'ÿ', u'Ÿ'},
        {u'œ', u'Œ'},
        {u'а', u'А'},
        {u'я', u'Я'},
        {u'ё', u'Ё'},
        {u'ѐ', u'Ѐ'},
        {u'џ', u'Џ'},
        // Not small letters with one capital: left as they are.
        {u'÷', u'÷'},
        {u'ß', u'ß'},
        {u'×', u'×'},
        {u'1', u'1'},
        {u'_', u'_'},
        {u'`', u'`'},
        {u'{', u'{'},
    };
    for (const auto& [small, capital] : cases) {
        EXPECT_EQ(WLetterCase::toUpper(small), capital) << static_cast<int>(small);
        EXPECT_TRUE(WLetterCase::sameLetter(small, capital)) << static_cast<int>(small);
    }
    // An accent makes another letter: only the case is ignored in a comparison.
    EXPECT_FALSE(WLetterCase::sameLetter(u'е', u'Ё'));
    EXPECT_FALSE(WLetterCase::sameLetter(u'e', u'é'));
}

// The shake on a plain node of a running scene.
class ShakeTest : public GameFixture {
protected:
    // The node starts away from the origin, so a shake around (0, 0) instead of the node's own
    // position would break the limits below.
    void SetUp() override {
        mScene = Scene::create();
        Director::getInstance()->runWithScene(mScene);
        mNode = Node::create();
        mNode->setPosition(100, 200);
        mScene->addChild(mNode);
        mDriver->step();
    }

    Scene* mScene = nullptr;
    Node* mNode = nullptr;
};

TEST_F(ShakeTest, EveryFrameJittersAroundTheStartAndTheLastFrameStays) {
    // With a strength of 0 the limit below is 0 as well, so that axis must not move at all.
    const struct { float x, y; } strengths[] = {{5, 5}, {3, 0}, {0, 8}};
    for (const auto& [sx, sy] : strengths) {
        SCOPED_TRACE(std::to_string(sx) + "," + std::to_string(sy));
        const Vec2 start = mNode->getPosition();
        mNode->runAction(Shake::create(0.2f, sx, sy));
        Vec2 last = start;
        int frames = 0;
        // The cap of 100 frames ends the loop if the action never finishes, and the check after
        // the loop then reports it.
        for (; mNode->getNumberOfRunningActions() > 0 && frames < 100; ++frames) {
            mDriver->step();
            last = mNode->getPosition();
            EXPECT_LE(std::abs(last.x - start.x), sx);
            EXPECT_LE(std::abs(last.y - start.y), sy);
        }
        EXPECT_GE(frames, 10);
        EXPECT_LT(frames, 100);
        if (sx > 0) {
            EXPECT_NE(last.x, start.x);
        }
        // The shake does not put the node back: it keeps its last offset. Whoever runs a shake has
        // to place the node afterwards, as this loop does before the next round.
        mDriver->step(3);
        EXPECT_EQ(mNode->getPosition(), last);
        mNode->setPosition(start);
    }
}

TEST_F(ShakeTest, EndsInsideASpawnSoThatWhatFollowsRuns) {
    bool followed = false;
    mNode->setCascadeOpacityEnabled(true);
    // The callback starts only when the whole spawn has ended, so a shake that never reported its
    // end would hold it back for good.
    mNode->runAction(Sequence::create({Spawn::create({Shake::create(0.1f, 5), FadeOut::create(0.1f)}),
                                       CallFunc::create([&followed] { followed = true; })}));
    mDriver->advance(0.2f);
    EXPECT_TRUE(followed);
    EXPECT_EQ(mNode->getNumberOfRunningActions(), 0u);

    // A finished shake can run again, around wherever the node is now.
    RefPtr<Shake> again = Shake::create(0.05f, 0, 2);
    // The reference held by the test keeps the action alive after the node has dropped it.
    mNode->runAction(again.get());
    mDriver->advance(0.1f);
    // The centre must be taken anew at each run. One remembered from the first run would pull the
    // node back towards its old place.
    mNode->setPosition(10, 10);
    mNode->runAction(again.get());
    mDriver->step();
    EXPECT_EQ(mNode->getPositionX(), 10);
    EXPECT_LE(std::abs(mNode->getPositionY() - 10), 2);
}

TEST(RangeRand, StaysWithinTheHalfOpenRange) {
    // A fixed seed makes the draws the same in each run.
    srand48(7);
    // Between 2 and 2.0001 there are only about 420 float values, so rounding can easily produce
    // the upper end itself, which the range excludes.
    const std::pair<float, float> ranges[] = {{-5, 5}, {0, 1}, {2, 2.0001f}, {-1e6f, 1e6f}};
    for (const auto& [lo, hi] : ranges) {
        // Started at the opposite ends, so the first draw replaces both.
        float smallest = hi, largest = lo;
        for (int i = 0; i < 20000; ++i) {
            const float v = fgRangeRand(lo, hi);
            ASSERT_GE(v, lo);
            ASSERT_LT(v, hi);
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        // Spread over the whole range, not stuck at one end.
        EXPECT_LT(smallest, lo + (hi - lo) * 0.01f);
        // For -5 to 5 this asks for a value above 4.9. With 20000 even draws, missing the last
        // hundredth is practically impossible.
        EXPECT_GT(largest, hi - (hi - lo) * 0.01f);
    }
    // An empty range has no value below its upper end, so the bound itself comes back.
    EXPECT_EQ(fgRangeRand(3, 3), 3);
}
