/*
 * Covers the two things the game can grant, energy and stars, from lookup by name to the effect on
 * the user's saved numbers. Products are registered by game->init(), found through the product
 * manager, and change the balance through apply(). A star grant also sends an "animation" event,
 * which the fixture records so that tests can count it.
 */
#include "game_test_support.h"

#include "progress/WProduct.h"
#include "progress/WSave.h"

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"

namespace {

using gametest::GameTest;

class ProductTest : public GameTest {
protected:
    void SetUp() override {
        game->init();  // registers the products
        launch("en");
        // The listener stores a copy of the event's text, so the tests do not depend on how long
        // the event data lives.
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "animation", [this](engine::EventCustom* event) {
                animations.push_back(static_cast<const char*>(event->getUserData()));
            });
    }
    WProduct* product(const std::string& name) const { return game->getProductManager()->getProduct(name); }

    std::vector<std::string> animations;
};

TEST_F(ProductTest, TwoKindsByNameWithTheirInfo) {
    WProduct* energy = product("energy");
    ASSERT_NE(energy, nullptr);
    EXPECT_NE(dynamic_cast<WProductEnergy*>(energy), nullptr);
    EXPECT_EQ(energy->getName(), "LOC_ENERGY");
    EXPECT_EQ(energy->getDesc(), "LOC_DESC_ENERGY");
    EXPECT_EQ(energy->getIcon(), "graphics/shop/icons/energy_icon_big.png");

    WProduct* stars = product("stars");
    ASSERT_NE(stars, nullptr);
    EXPECT_NE(dynamic_cast<WProductStars*>(stars), nullptr);
    // An empty name: star grants show no reward dialog.
    EXPECT_EQ(stars->getName(), "");
    EXPECT_EQ(stars->getIcon(), "");

    // The names are matched exactly, including case, and an unknown one gives null.
    for (const char* other : {"", "Energy", "show_ads", "crowns"}) EXPECT_EQ(product(other), nullptr) << other;
}

TEST_F(ProductTest, EnergyGrantsAddWithoutBounds) {
    user()->setEnergy(10);
    // The balance carries over from row to row: 10 + 3 = 13, then 13 - 20 = -7, with no stop at
    // zero.
    const std::vector<std::pair<int, int>> grants = {{3, 13}, {0, 13}, {-20, -7}};
    for (const auto& [amount, energy] : grants) {
        product("energy")->apply(amount);
        EXPECT_EQ(user()->getIntData(WSave::Energy), energy) << amount;
    }
    EXPECT_EQ(user()->getIntData(WSave::StarsCount), 0);
    EXPECT_TRUE(animations.empty());
}

TEST_F(ProductTest, StarGrantsAddToTheBalanceAndPlayTheStarAnimation) {
    const std::vector<std::pair<int, int>> grants = {{1, 1}, {0, 1}, {5, 6}, {-2, 4}};
    for (const auto& [amount, balance] : grants) {
        product("stars")->apply(amount);
        EXPECT_EQ(user()->getIntData(WSave::StarsCount), balance) << amount;
    }
    // One animation for each of the four grants, also for those of 0 and -2.
    EXPECT_EQ(animations, std::vector<std::string>(4, "anim_star"));
    EXPECT_EQ(user()->getIntData(WSave::Energy), 50);
}

// Energy goes from 50 to 51, so one apply() after a second registration still counts once.
TEST_F(ProductTest, RegisteringAgainReplacesTheProducts) {
    game->getProductManager()->registerDef();
    ASSERT_NE(product("energy"), nullptr);
    product("energy")->apply(1);
    EXPECT_EQ(user()->getIntData(WSave::Energy), 51);
}

}  // namespace
