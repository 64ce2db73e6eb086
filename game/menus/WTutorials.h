#pragma once

#include "screens/WTutorialManager.h"

#include "engine/Ref.h"

#include <string>

namespace engine {
class Sprite;
}  // namespace engine

class WGamePlane;

// A pulsing hand that always points at the tile to tap next to spell a word on a board.
class WGamePlaneTutorial : public WTutorial {
public:
    WGamePlaneTutorial();
    ~WGamePlaneTutorial() override;
    void init(WGamePlane* plane, const std::u16string& word);
    void update(float dt) override;
    engine::Sprite* getPointer() const { return mPointer.get(); }

private:
    WGamePlane* mPlane = nullptr;
    std::u16string mWord;
    engine::RefPtr<engine::Sprite> mPointer;
};
