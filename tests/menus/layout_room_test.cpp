// Room in the shipped layouts: what a dialog shows sits on its card, clear of the card's edges and with
// about as much card above it as below; the texts of a list item keep out of each other and its buttons.
#include "GameFixture.h"

#include "core/WUtils.h"

#include "engine/LayoutFile.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

using namespace engine;

namespace {

Rect worldBox(Node* node) {
    const Size s = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace({0, 0});
    const Vec2 b = node->convertToWorldSpace({s.width, s.height});
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Every node below root that is drawn (an invisible node hides its children), breadth-first.
std::vector<Node*> shownNodes(Node* root) {
    std::vector<Node*> shown;
    root->forEachBreadthFirst([&](Node* node) {
        for (Node* up = node; up != root->getParent(); up = up->getParent()) {
            if (!up->isVisible()) return;
        }
        shown.push_back(node);
    });
    return shown;
}

// The cards' pictures carry a flat shadow this high under their face.
constexpr float kCardShadow = 8;
constexpr float kLeastMargin = 20;
constexpr float kMostImbalance = 40;

}  // namespace

class LayoutRoomTest : public GameFixture {
protected:
    void SetUp() override {
        useBuiltAssets();
        load();
    }
};

TEST_F(LayoutRoomTest, ContentSitsOnTheCardClearOfItsEdges) {
    int dialogs = 0;
    for (const std::string& path : shippedLayouts()) {
        RefPtr<Node> root(layout::load(path));
        ASSERT_NE(root, nullptr) << path;
        // A dialog: a card of its own under everything else (the engine's demo screen is no dialog).
        Node* card = root->getChildByName("CARD");
        if (card == nullptr || path.find("interface/demo/") == 0) continue;
        ++dialogs;
        SCOPED_TRACE(path);
        Rect face = worldBox(card);
        face.origin.y += kCardShadow;
        face.size.height -= kCardShadow;
        float top = face.size.height, bottom = face.size.height;
        for (Node* node : shownNodes(root.get())) {
            const Rect box = worldBox(node);
            if (node == card || node == root.get() || box.size.width <= 0 || box.size.height <= 0) continue;
            top = std::min(top, face.getMaxY() - box.getMaxY());
            bottom = std::min(bottom, box.getMinY() - face.getMinY());
            EXPECT_GE(std::min(box.getMinX() - face.getMinX(), face.getMaxX() - box.getMaxX()), kLeastMargin)
                << node->getName() << " runs to the card's side";
            EXPECT_GE(face.getMaxY() - box.getMaxY(), kLeastMargin) << node->getName() << " runs to the card's top";
            EXPECT_GE(box.getMinY() - face.getMinY(), kLeastMargin) << node->getName() << " runs to the card's bottom";
        }
        EXPECT_LE(std::abs(top - bottom), kMostImbalance)
            << "card above the content " << top << ", below it " << bottom;
    }
    EXPECT_GT(dialogs, 0);
}

// The texts of the episode list's items are laid out in boxes the longest language fills (two lines for
// the time attack's name where it is long), so boxes that meet mean texts that touch.
TEST_F(LayoutRoomTest, ListItemTextsKeepOutOfEachOtherAndTheButtons) {
    for (const char* path :
         {"interface/episodes/e_nature/e_select.csb", "interface/episodes/time_attack/e_select.csb"}) {
        SCOPED_TRACE(path);
        RefPtr<Node> root(layout::load(path));
        ASSERT_NE(root, nullptr);
        // A locked episode's cover is looked at too: its price pill beside the lock.
        Node* locked = root->getChildByName("ITEM") ? WUtils::getChildByNameRecursevly(root.get(), "LOCKED") : nullptr;
        if (locked) {
            locked->setVisible(true);
            EXPECT_FALSE(worldBox(WUtils::getChildByNameRecursevly(locked, "LOCK_PILL"))
                             .intersectsRect(worldBox(WUtils::getChildByNameRecursevly(locked, "LOCK"))))
                << "the price pill runs into the lock";
        }
        std::vector<Node*> texts, buttons;
        for (Node* node : shownNodes(root.get())) {
            if (dynamic_cast<ui::Text*>(node)) texts.push_back(node);
            // The whole card is the play button; the others sit on it.
            else if (dynamic_cast<ui::Button*>(node) && node->getName() != "EPISODE_PLAY")
                buttons.push_back(node);
        }
        ASSERT_GE(texts.size(), 2u);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Rect box = worldBox(texts[i]);
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                if (texts[j]->getParent() == texts[i]->getParent()) {
                    EXPECT_FALSE(box.intersectsRect(worldBox(texts[j])))
                        << texts[i]->getName() << " meets " << texts[j]->getName();
                }
            }
            for (Node* button : buttons) {
                if (texts[i]->getParent() != button) {
                    EXPECT_FALSE(box.intersectsRect(worldBox(button)))
                        << texts[i]->getName() << " meets " << button->getName();
                }
            }
        }
    }
}

// A button's label keeps off the pictures the button carries beside it (an icon, a price tag), unless it is
// written on one of them.
TEST_F(LayoutRoomTest, ButtonLabelsKeepOffTheirIcons) {
    for (const std::string& path : shippedLayouts()) {
        RefPtr<Node> root(layout::load(path));
        ASSERT_NE(root, nullptr) << path;
        root->forEachBreadthFirst([&](Node* node) {
            if (dynamic_cast<ui::Button*>(node) == nullptr) return;
            for (Node* text : node->getChildren()) {
                if (dynamic_cast<ui::Text*>(text) == nullptr || !text->isVisible()) continue;
                const Rect label = worldBox(text);
                for (Node* icon : node->getChildren()) {
                    // Unnamed: the button's own picture.
                    if (dynamic_cast<Sprite*>(icon) == nullptr || icon->getName().empty() || !icon->isVisible())
                        continue;
                    const Rect picture = worldBox(icon);
                    const bool on =
                        label.getMinX() >= picture.getMinX() - 0.5f && label.getMaxX() <= picture.getMaxX() + 0.5f;
                    EXPECT_TRUE(on || !label.intersectsRect(picture))
                        << path << ": " << text->getName() << " runs into " << icon->getName();
                }
            }
        });
    }
}
