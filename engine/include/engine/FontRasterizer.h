#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"

#include <string>

namespace engine {

class Texture2D;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// What a text label asks to be drawn.
struct TextRequest {
    std::string text;  // UTF-8
    std::string fontPath;
    float fontSize = 24;
    // 0 × 0: as large as the text; otherwise lines wrap at the width and the text is aligned in the box.
    Size dimensions;
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
    // In a box, text that would not fit (too many lines, or a word wider than the box) is drawn smaller
    // until it does, rather than cut or broken inside a word.
    bool shrinkToFit = true;
};

// Turns text into a picture: white glyphs whose alpha is the coverage, in design units.
class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;
    // A new texture, or null when the font cannot be read.
    virtual RefPtr<Texture2D> render(const TextRequest& request) = 0;
};

}  // namespace engine
