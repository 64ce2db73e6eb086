// The shipped layouts in the languages with the longest words: every label fits its box at the size the
// layout gives it, so none is drawn smaller to squeeze in.
#include "GameFixture.h"

#include "core/WUtils.h"
#include "screens/WScene.h"

#include "engine/Director.h"
#include "engine/FontRasterizer.h"
#include "engine/Label.h"
#include "engine/LayoutFile.h"
#include "engine/Texture2D.h"
#include "engine/ui/Text.h"

#include <deque>

using namespace engine;

namespace {

// Whether the rasterizer had to draw the label smaller than asked: the picture with shrinking allowed
// differs from the one drawn at the asked size.
bool isShrunk(FontRasterizer& fonts, const Label& label) {
    TextRequest request;
    request.text = label.getString();
    request.fontPath = label.getFontPath();
    request.fontSize = label.getFontSize();
    request.dimensions = label.getDimensions();
    request.hAlign = label.getHorizontalAlignment();
    request.vAlign = label.getVerticalAlignment();
    if (request.text.empty() || request.dimensions.width <= 0) return false;
    RefPtr<Texture2D> fitted(fonts.render(request));
    request.shrinkToFit = false;
    RefPtr<Texture2D> asked(fonts.render(request));
    return fitted && asked && fitted->getPixels() != asked->getPixels();
}

}  // namespace

class LabelFitTest : public GameFixture {};

TEST_F(LabelFitTest, LabelsFitTheirBoxesWithoutShrinking) {
    useBuiltAssets(true);
    load();
    FontRasterizer* fonts = Director::getInstance()->getFontRasterizer();
    ASSERT_NE(fonts, nullptr);
    const std::filesystem::path interface = std::filesystem::path(ORVELLO_BUILT_ASSETS) / "720x1280";
    std::vector<std::string> layouts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(interface / "interface")) {
        if (entry.path().extension() == ".csb") layouts.push_back(std::filesystem::relative(entry.path(), interface).string());
    }
    std::sort(layouts.begin(), layouts.end());
    ASSERT_FALSE(layouts.empty());
    std::vector<std::string> squeezed;
    for (const std::string lang : {"en", "ru", "de", "es", "fr", "it", "pt", "sv", "no"}) {
        mGame->setLang(lang);
        for (const std::string& path : layouts) {
            RefPtr<Node> root(layout::load(path));
            ASSERT_NE(root, nullptr) << path;
            WScene::applyLocalization(root.get());
            std::deque<Node*> queue{root.get()};
            while (!queue.empty()) {
                Node* node = queue.front();
                queue.pop_front();
                for (Node* child : node->getChildren()) queue.push_back(child);
                auto* text = dynamic_cast<ui::Text*>(node);
                if (text && text->getRenderer() && isShrunk(*fonts, *text->getRenderer()))
                    squeezed.push_back(lang + " " + path + " " + text->getName() + ": " + text->getString());
            }
        }
    }
    std::string list;
    for (const std::string& s : squeezed) list += "\n  " + s;
    EXPECT_TRUE(squeezed.empty()) << "drawn smaller to fit:" << list;
}
