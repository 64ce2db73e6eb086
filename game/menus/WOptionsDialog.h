#pragma once

#include "screens/WDialog.h"

#include "engine/Ref.h"

#include <ctime>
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
    // One that could not be fetched is asked for again while the options show, each pause twice the one
    // before (from kAvatarFirstPause up to kAvatarLongestPause seconds), so a network that is down for a
    // while is not asked at every frame.
    static constexpr double kAvatarFirstPause = 5;
    static constexpr double kAvatarLongestPause = 600;

protected:
    // Enter closes the main page, as its one main button does, and leaves the language list for it.
    std::string mainButton() override;

private:
    // Asks for mAvatarUrl when it has no picture, none is on its way and its pause is over.
    static void requestAvatar();
    static bool mAvatarPending;
    static std::time_t mAvatarRetryAt;
    static double mAvatarPause;

    engine::Node* mOptions = nullptr;
    engine::Node* mLanguages = nullptr;
    engine::Sprite* mAvatar = nullptr;
    bool mShownLoggedIn = false;
};
