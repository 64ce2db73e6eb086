#pragma once

#include "screens/WDialog.h"

#include "engine/Ref.h"

#include <string>

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

// The options: the game language, sound and reminders, the social network's log-in, the game's group page
// and the maker's web site. Two pages, the main one and the language list.
class WOptionsDialog : public WDialog {
public:
    static WOptionsDialog* create();
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void onButtonClicked(engine::ui::Button* button) override;

    void updateOptions();
    void updateSocialWidget();
    // The main page, or the language list.
    void showLanguages(bool languages);

    // The last avatar asked for and received, kept for the run so an unchanged one is fetched once.
    static std::string mAvatarUrl;
    static engine::RefPtr<engine::Texture2D> mAvatarTexture;

private:
    engine::Node* mOptions = nullptr;
    engine::Node* mLanguages = nullptr;
    engine::Sprite* mAvatar = nullptr;
    bool mShownLoggedIn = false;
};
