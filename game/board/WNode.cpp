/*
 * Supplies the plain piece's defaults: no point hits it, and loading a layout drops the old
 * children even when no new root comes back.
 */
#include "board/WNode.h"

#include "engine/LayoutFile.h"

WNode* WNode::create() { return engine::createObject<WNode>(); }

bool WNode::isTouched(const engine::Vec2&) { return false; }

void WNode::loadFromFile(const std::string& path) {
    removeAllChildren();
    if (engine::Node* root = engine::layout::load(path)) addChild(root);
}
