#pragma once

#include "core/WApplication.h"

// The Android app: the game object with the services that call the app's Java part. The native start-up
// hook makes the one instance, which lives as long as the process.
class AndroidApp : public WApplication {
public:
    void initGame() override;

protected:
    void attachServices(WGame& game) override;
};

extern "C" {
// Called once by the engine's Android activity before launch: makes the AndroidApp.
void orvello_android_app_init();
}
