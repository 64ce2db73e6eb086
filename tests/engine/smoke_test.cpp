/*
 * Drives a headless engine through one frame and then for as long as the move lasts, which must
 * leave the node on its target x of 100.
 */
#include "engine/Actions.h"
#include "engine/HeadlessDriver.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Director.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Smoke, ActionRunsOnRunningScene) {
    HeadlessDriver driver;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveTo::create(0.5f, {100, 0}));
    driver.step(1);
    driver.advance(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
}
