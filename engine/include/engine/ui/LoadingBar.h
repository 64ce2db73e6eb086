#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Sprite;

namespace ui {

// A bar showing a percentage of its picture, filled from the left or from the right.
class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& path, float percent = 0);
    bool init() override;
    bool init(const std::string& path, float percent);

    void loadTexture(const std::string& path);
    const std::string& getTexturePath() const { return mPath; }
    // Clamped to 0 … 100.
    void setPercent(float percent);
    float getPercent() const { return mPercent; }
    void setDirection(Direction direction);
    Direction getDirection() const { return mDirection; }
    Sprite* getRenderer() const { return mSprite; }

protected:
    Size getVirtualRendererSize() const override;
    void onSizeChanged() override;

private:
    Sprite* mSprite = nullptr;  // child
    std::string mPath;
    float mPercent = 100;
    Direction mDirection = Direction::Left;
};

}  // namespace ui
}  // namespace engine
