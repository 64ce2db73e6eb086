#pragma once

#include "engine/Ref.h"

#include <list>

namespace engine {
class LayerColor;
}

class WDialog;
class WScene;

// The open dialogs of one screen. While any is open the screen is dimmed and paused (its update, actions
// and listeners), touches stop at the modal layer, and the banner advertisement shows. Dialogs stack in
// the order shown and pop in with a short bounce; any of them may be closed.
class WDialogManager {
public:
    WDialogManager();
    virtual ~WDialogManager();
    WDialogManager(const WDialogManager&) = delete;
    WDialogManager& operator=(const WDialogManager&) = delete;

    void init(WScene* scene);
    void showDialog(WDialog* dialog);
    void dismissDialog(WDialog* dialog);
    void dismissAll();
    // Puts the modal layer up (and the screen on hold) and takes it down.
    void show();
    void dismiss();

    const std::list<WDialog*>& getDialogs() const { return mDialogs; }
    engine::LayerColor* getModalLayer() const { return mModalLayer.get(); }

private:
    std::list<WDialog*> mDialogs;  // the tree owns them; the last one is on top
    engine::RefPtr<engine::LayerColor> mModalLayer;
    WScene* mScene = nullptr;
};
