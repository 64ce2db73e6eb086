// The shipped layouts in the languages with the longest words: every label fits its box at the size the
// layout gives it, so none is drawn smaller to squeeze in.
#include "GameFixture.h"

#include "core/WConsts.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "progress/WProduct.h"
#include "screens/WScene.h"

#include "engine/Director.h"
#include "engine/FontRasterizer.h"
#include "engine/Label.h"
#include "engine/LayoutFile.h"
#include "engine/Texture2D.h"
#include "engine/ui/Text.h"

#include <algorithm>

using namespace engine;

namespace {

// Whether the rasterizer had to draw the label smaller than asked: the picture with shrinking allowed
// differs from the one drawn at the asked size.
bool isShrunk(FontRasterizer& fonts, const Label& label) {
    // The same request is rendered twice with shrinkToFit as the one field that changes, so a
    // difference between the two pictures can come from nothing but the shrinking.
    TextRequest request;
    request.text = label.getString();
    request.fontPath = label.getFontPath();
    request.fontSize = label.getFontSize();
    request.dimensions = label.getDimensions();
    request.hAlign = label.getHorizontalAlignment();
    request.vAlign = label.getVerticalAlignment();
    // Without text or without a box width there is nothing to squeeze, and the label counts as not
    // shrunk.
    if (request.text.empty() || request.dimensions.width <= 0) return false;
    RefPtr<Texture2D> fitted(fonts.render(request));
    request.shrinkToFit = false;
    RefPtr<Texture2D> asked(fonts.render(request));
    // When either render gives no texture there is no pair to compare, and the answer is false.
    if (!fitted || !asked) return false;
    // Equal pixels alone do not prove equal pictures: the same bytes can be placed at another
    // offset or laid out in rows of another width, so those are compared as well.
    return fitted->getPixels() != asked->getPixels() || fitted->getOffsetX() != asked->getOffsetX() ||
           fitted->getOffsetY() != asked->getOffsetY() || fitted->getPixelsWide() != asked->getPixelsWide();
}

}  // namespace

// Collects the squeezed labels while a test runs and leaves the verdict to the test's last line,
// so that one run names all the texts that are too long instead of stopping at the first.
class LabelFitTest : public GameFixture {
protected:
    // The assets are chosen before load() and the rasterizer is fetched after it. If it is
    // missing, the fatal failure here keeps the test body from running, so check() can use mFonts
    // without asking again.
    void SetUp() override {
        useBuiltAssets(true);
        load();
        mFonts = Director::getInstance()->getFontRasterizer();
        ASSERT_NE(mFonts, nullptr);
    }
    // Notes the label if it had to be drawn smaller.
    void check(const std::string& lang, const std::string& where, ui::Text* text) {
        // The text may be null, since the first test passes the result of a dynamic_cast for
        // whatever node it visits; a text without a renderer has no label to measure and is passed
        // over too.
        if (text && text->getRenderer() && isShrunk(*mFonts, *text->getRenderer()))
            mSqueezed.push_back(lang + " " + where + " " + text->getName() + ": " + text->getString());
    }
    // Puts a line break before each entry, so the list starts on its own line below the failure
    // message. With no entries the result is an empty string.
    std::string report() const {
        std::string list;
        for (const std::string& s : mSqueezed) list += "\n  " + s;
        return list;
    }

    // Fetched from the Director in SetUp and not released here.
    FontRasterizer* mFonts = nullptr;
    // Entries read "language layout node: text". Each test gets a fixture of its own, so the list
    // starts out empty.
    std::vector<std::string> mSqueezed;
};

// Walks each layout in each language as it is after localization, without knowing which labels it
// holds. Texts that the screens write later are not in the layouts yet, and the next test covers
// those.
TEST_F(LabelFitTest, LayoutTextsFitTheirBoxesWithoutShrinking) {
    const std::vector<std::string> layouts = shippedLayouts();
    // With no layouts the loops below would run zero times and the test would pass having looked
    // at nothing.
    ASSERT_FALSE(layouts.empty());
    for (const std::string& lang : WConsts::availableLangs) {
        // The language goes first, because applyLocalization below fills in the texts after it.
        // The tree is loaded afresh for each language, so no text of the language before is left
        // in it.
        mGame->setLang(lang);
        for (const std::string& path : layouts) {
            RefPtr<Node> root(layout::load(path));
            ASSERT_NE(root, nullptr) << path;
            WScene::applyLocalization(root.get());
            root->forEachBreadthFirst([&](Node* node) { check(lang, path, dynamic_cast<ui::Text*>(node)); });
        }
    }
    EXPECT_TRUE(mSqueezed.empty()) << "drawn smaller to fit:" << report();
}

// Texts the screens write into labels themselves: messages by key, product and episode names.
TEST_F(LabelFitTest, TextsTheScreensWriteFitToo) {
    WDataBase* data = mGame->getDataBase();
    // The product's name is used as a localization key: the shop cases below hand it to
    // localizate() just like the LOC_ keys.
    const std::string energy = mGame->getProductManager()->getProduct("energy")->getName();
    // One label of one layout with the texts to try in it. Each case runs in each language, and a
    // node that is not found stops the test, so a renamed node cannot drop out unseen.
    const struct {
        std::string layout;
        const char* node;
        std::vector<std::string> keys;  // empty: the episodes' names
        std::string argument;           // what the screen puts in for "%s"
    } cases[] = {
        {"interface/dialogs/msg_box_yes_no.csb", "CAPTION", {"LOC_VK_GAMES", "LOC_VK_INVITE"}, ""},
        {"interface/dialogs/msg_box_yes_no.csb", "DESCRIPTION", {"LOC_VK_JOIN_DESC", "LOC_VK_INVITE_DESC"}, ""},
        {"interface/dialogs/msg_box_ok.csb", "CAPTION", {"LOC_SAVE_FAILED_TITLE"}, ""},
        {"interface/dialogs/msg_box_ok.csb",
         "DESCRIPTION",
         {"LOC_SAVE_FAILED_DESC", "LOC_SAVE_DENIED_DESC", "LOC_SAVE_KEPT_DESC"},
         ""},
        {"interface/dialogs/msg_box_ok.csb", "CAPTION", {"LOC_SAVE_BROKEN_TITLE"}, ""},
        // The longest name a copy kept aside gets: a second copy within the same second.
        {"interface/dialogs/msg_box_ok.csb",
         "DESCRIPTION",
         {"LOC_SAVE_BROKEN_DESC", "LOC_SAVE_PARTIAL_DESC"},
         "user.json.broken-1767366000-99"},
        {"interface/episodes/msg_box/reset_time.csb", "DESC", {"LOC_RESET_TIME_ATTACK"}, ""},
        {"interface/shop/msg_box_inapp.csb", "NAME", {energy}, ""},
        {"interface/shop/msg_box_daily.csb", "NAME", {energy}, ""},
        {"interface/episodes/e_nature/e_select.csb", "EPISODE_NAME", {}, ""},
        {"interface/episodes/e_nature/e_map.csb", "EPISODE_NAME", {}, ""},
    };
    for (const std::string& lang : WConsts::availableLangs) {
        mGame->setLang(lang);
        for (const auto& c : cases) {
            RefPtr<Node> root(layout::load(c.layout));
            ASSERT_NE(root, nullptr) << c.layout;
            auto* text = WUtils::getChild<ui::Text>(root.get(), c.node, true);
            ASSERT_NE(text, nullptr) << c.layout << " " << c.node;
            std::vector<std::string> texts;
            // Without an argument the localized text is taken as it is. With one it goes through
            // formatText first, so LOC_SAVE_BROKEN_DESC is measured with
            // "user.json.broken-1767366000-99" already in it.
            for (const std::string& key : c.keys)
                texts.push_back(c.argument.empty() ? data->localizate(key)
                                                   : WUtils::formatText(data->localizate(key), c.argument));
            // The two e_nature layouts have no keys and are tried with the names of all the
            // episodes, not just the one in their path.
            if (c.keys.empty()) {
                for (int i = 0; i < data->getEpisodeCount(); ++i) texts.push_back(data->getEpisode(i)->getName(lang));
            }
            // One label takes the texts in turn, so each has to be checked before the next
            // replaces it.
            for (const std::string& t : texts) {
                text->setString(t);
                check(lang, c.layout, text);
            }
        }
        // The time attack has its own item layout and a single name, so it is checked once for
        // each language, outside the table.
        RefPtr<Node> attack(layout::load("interface/episodes/time_attack/e_select.csb"));
        ASSERT_NE(attack, nullptr);
        auto* name = WUtils::getChild<ui::Text>(attack.get(), "EPISODE_NAME", true);
        ASSERT_NE(name, nullptr);
        name->setString(data->getTimeAttackEpisode()->getName(lang));
        check(lang, "interface/episodes/time_attack/e_select.csb", name);
    }
    EXPECT_TRUE(mSqueezed.empty()) << "drawn smaller to fit:" << report();
}
