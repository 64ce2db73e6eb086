#pragma once

#include "engine/FontRasterizer.h"
#include "engine/Node.h"

#include <string>
#include <vector>

namespace engine {

class Texture2D;

// A line or box of text in a TrueType font. The picture of the text is made by the director's font
// rasterizer whenever the text or its settings change; without a rasterizer the label draws nothing and
// is as large as its dimensions.
class Label : public Node {
public:
    static Label* createWithTTF(const std::string& text, const std::string& fontPath, float fontSize,
                                Size dimensions = {}, TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    bool init() override;
    bool init(const std::string& text, const std::string& fontPath, float fontSize, Size dimensions,
              TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return mRequest.text; }
    void setFontPath(const std::string& path);
    const std::string& getFontPath() const { return mRequest.fontPath; }
    void setFontSize(float size);
    float getFontSize() const { return mRequest.fontSize; }
    void setDimensions(Size dimensions);
    Size getDimensions() const { return mRequest.dimensions; }
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    TextHAlignment getHorizontalAlignment() const { return mRequest.hAlign; }
    TextVAlignment getVerticalAlignment() const { return mRequest.vAlign; }
    // The glyph colour; the node colour tints it further.
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return mTextColor; }

    // Draws now the pictures of texts it is to show later with its settings as they are (a count that goes
    // up), so that setString to one of them then draws nothing; a change of settings forgets them.
    void prepare(const std::vector<std::string>& texts);

    // Brings the picture and the content size up to date with the text and its settings.
    void updateContent();
    Texture2D* getTexture() const { return mTexture.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    TextRequest mRequest;
    Color4B mTextColor{255, 255, 255, 255};
    RefPtr<Texture2D> mTexture;
    struct Prepared {
        std::string text;
        RefPtr<Texture2D> picture;
    };
    std::vector<Prepared> mPrepared;
};

}  // namespace engine
