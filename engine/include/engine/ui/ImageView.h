#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Sprite;

namespace ui {

// A widget that shows a picture, stretched to its content size when it does not adapt to the picture.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& path);
    bool init() override;
    bool init(const std::string& path);

    void loadTexture(const std::string& path);
    const std::string& getTexturePath() const { return mPath; }
    Sprite* getRenderer() const { return mSprite; }

protected:
    Size getVirtualRendererSize() const override;
    void onSizeChanged() override;

private:
    Sprite* mSprite = nullptr;  // child
    std::string mPath;
};

}  // namespace ui
}  // namespace engine
