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
    // only its dim layer) and wires its buttons and keys.
    void loadFromFile(const std::string& path);
    void applyOnButtonClicked();
    // Asks the manager that shows the dialog to close it.
    void dismiss();
    // Runs once the dialog is on its stack with its texts in the game language: a text made from a
    // translated template is written here, after the pass that put the template there.
    virtual void onShown() {}
    // Lets the device back key (Escape on the desktop) run action, in place of pressing the way out, while
    // this dialog is the top one.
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
    // The buttons that keys press, as taps do, while this dialog is on top (the screen's own keys are paused
    // under it): the back key (Escape on the desktop) its way out, Enter its main button. Asked at each key,
    // so a dialog may answer by its state; an empty name, or a button hidden or disabled, and the key does
    // nothing. The way out is "BTN_CLOSE", else "BTN_NO", else the "BTN_OK" of a layout with no other
    // button; the main button is the first of "BTN_YES", "BTN_OK", "BTN_BUY" and "BTN_CONTINUE" the layout has.
    virtual std::string wayOutButton();
    virtual std::string mainButton();

    WDialogManager* mManager = nullptr;
    engine::LayerColor* mBackgroundLayer = nullptr;  // child

private:
    void listenToKeys();
    // A tap on the button called name, when the dialog shows one; false when there is none.
    bool press(const std::string& name);

    engine::RefPtr<engine::EventListenerKeyboard> mKeys;
    std::function<void()> mBackAction;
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
