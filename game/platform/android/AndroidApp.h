#pragma once

#include "core/WApplication.h"

#include <memory>

class WFacebookSocialShare;
class WVKSocialShare;

// The Android app: the game object with the services that call the app's Java part. The native start-up
// hook makes the one instance, which lives as long as the process.
class AndroidApp : public WApplication {
public:
    AndroidApp();
    ~AndroidApp() override;

    void initGame() override;

private:
    // The social shares belong to the start-up that registers them.
    std::unique_ptr<WFacebookSocialShare> mFacebook;
    std::unique_ptr<WVKSocialShare> mVK;
};

extern "C" {
// Called once by the engine's Android activity before launch: makes the AndroidApp.
void orvello_android_app_init();
}
