#pragma once

#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/Ref.h"

#include <functional>
#include <string>

namespace engine {
class LayerColor;
namespace ui {
class Button;
}
}  // namespace engine

class WDialogManager;

// A pop-up built from a layout file and shown above a screen by the screen's dialog manager. It is centred
// on the screen; its layout is laid out around the dialog's origin. Its own dim layer shows only when it is
// stacked above another dialog.
class WDialog : public engine::Node {
public:
    static WDialog* create();
    static WDialog* create(const std::string& path);

    // Replaces the dialog's content with the layout at path (which may fail to load: the dialog then holds
    // only its dim layer) and wires its buttons.
    void loadFromFile(const std::string& path);
    void applyOnButtonClicked();
    // Asks the manager that shows the dialog to close it.
    void dismiss();
    // Lets the device back key (Escape on the desktop) run action while this dialog is the top one: the
    // screen's own back key is paused under a dialog, so a dialog that has a way back says so here.
    void onBackKey(std::function<void()> action);
    virtual void onButtonClicked(engine::ui::Button*) {}

    void setManger(WDialogManager* manager) { mManager = manager; }
    WDialogManager* getManager() const { return mManager; }
    engine::LayerColor* getBackgroundLayer() const { return mBackgroundLayer; }

    // A message box with one button on the current scene; callback runs for "BTN_OK".
    static void showOkDialog(const std::string& caption, const std::string& description,
                             std::function<void()> callback);
    // A question on the current scene; callback hears true for "BTN_YES" and false for any other button.
    static void showYesNoDialog(const std::string& caption, const std::string& description,
                                std::function<void(bool)> callback);

protected:
    // Set at each load: the back key presses the layout's "BTN_CLOSE", or the "BTN_OK" of a layout with no
    // other button. A dialog with another way back sets it with onBackKey after loading.
    void backKeyPressesWayOut();

    WDialogManager* mManager = nullptr;
    engine::LayerColor* mBackgroundLayer = nullptr;  // child
    engine::RefPtr<engine::EventListenerKeyboard> mBackKey;
};

class WOkDialog : public WDialog {
public:
    static WOkDialog* create();
    void onButtonClicked(engine::ui::Button* button) override;

    std::function<void()> mOnOk;
};

class WYesNoDialog : public WDialog {
public:
    static WYesNoDialog* create();
    void onButtonClicked(engine::ui::Button* button) override;

    std::function<void(bool)> mOnAnswer;
};
