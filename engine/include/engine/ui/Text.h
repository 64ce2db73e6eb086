#pragma once

#include "engine/FontRasterizer.h"
#include "engine/ui/Widget.h"

namespace engine {

class Label;

namespace ui {

// A text widget. Its node name often doubles as the key of its text in a translation table.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontPath, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontPath, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontName(const std::string& path);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setTextColor(Color4B color);
    Color4B getTextColor() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    // A fixed box the text wraps and aligns in; 0 × 0 lets the widget take the text's size.
    void setTextAreaSize(Size size);
    Size getTextAreaSize() const;

    Label* getRenderer() const { return mLabel; }

protected:
    Size getVirtualRendererSize() const override;
    void onSizeChanged() override;

private:
    Label* mLabel = nullptr;  // child
};

}  // namespace ui
}  // namespace engine
