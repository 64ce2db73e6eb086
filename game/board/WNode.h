#pragma once

#include "engine/Math.h"
#include "engine/Node.h"

#include <string>

// Base of the board's pieces: a node that can answer a touch and take its look from a layout file.
class WNode : public engine::Node {
public:
    static WNode* create();

    // Whether a point in world coordinates hits the piece; a plain piece is never hit.
    virtual bool isTouched(const engine::Vec2& p);
    // Replaces every child with the root of the layout file at path (nothing when the file is broken).
    virtual void loadFromFile(const std::string& path);
};
