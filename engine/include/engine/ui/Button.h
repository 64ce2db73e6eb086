#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Label;
class Sprite;

namespace ui {

// A button with a picture for each state (normal, pressed, disabled) and an optional title. With the
// pressed action on, the look zooms while the button is held.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = {}, const std::string& disabled = {});
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextureNormal(const std::string& path);
    void loadTexturePressed(const std::string& path);
    void loadTextureDisabled(const std::string& path);

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& path);
    void setTitleFontSize(float size);
    void setTitleColor(Color4B color);

    void setPressedActionEnabled(bool enabled) { mPressedAction = enabled; }

    // The node shown for the current state.
    Sprite* getCurrentRenderer() const;

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    Size getVirtualRendererSize() const override;
    void onSizeChanged() override;

private:
    void zoomTo(float scale);

    Sprite* mNormal = nullptr;  // children
    Sprite* mPressed = nullptr;
    Sprite* mDisabled = nullptr;
    Label* mTitle = nullptr;
    std::string mNormalPath, mPressedPath, mDisabledPath;
    bool mPressedAction = false;
    float mZoomScale = 0.1f;  // how much the look grows while pressed: 0.1 means 10 %
};

}  // namespace ui
}  // namespace engine
