/*
 * Fills a dialog from a layout, turns taps and keys into calls of onButtonClicked, and offers two
 * ready message boxes. Taps arrive through a click listener on each button; keys arrive through
 * one keyboard listener, which picks a button by name and lets press() call the same hook. Closing
 * goes through mManager, which WDialogManager sets when it shows the dialog, so before that both
 * keys and dismiss() do nothing.
 */
#include "screens/WDialog.h"

#include "core/WGame.h"
#include "core/WUtils.h"
#include "screens/WDialogManager.h"
#include "screens/WScene.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/KeyCode.h"
#include "engine/LayoutFile.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Every button below root, breadth-first.
template <class Visit>
void forEachButton(Node* root, Visit visit) {
    root->forEachBreadthFirst([&visit](Node* node) {
        if (auto* button = dynamic_cast<ui::Button*>(node)) visit(button);
    });
}

// A touch listener that claims every touch that reaches it.
void swallowTouches(Node* node) {
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [](Touch*, Event*) {};
    // The priority follows the drawing order, so buttons drawn above the node hear a touch first
    // and only what they leave is claimed here.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

// Returns the dialog unshown, so that the caller can store its callback before a button can be
// pressed. A layout lacking one of the two texts simply goes without it.
template <class T>
T* showMessage(const std::string& path, const std::string& caption, const std::string& description) {
    T* dialog = T::create();
    if (dialog == nullptr) return nullptr;
    dialog->loadFromFile(path);
    if (auto* text = WUtils::getChild<ui::Text>(dialog, "CAPTION", true)) text->setString(caption);
    if (auto* text = WUtils::getChild<ui::Text>(dialog, "DESCRIPTION", true)) text->setString(description);
    return dialog;
}

void showOnCurrentScene(WDialog* dialog) {
    WGame* game = WGame::getGame();
    // With no game or no current scene the dialog is not shown, and its callback does not run.
    if (dialog && game && game->getCurrentScene()) game->getCurrentScene()->showDialog(dialog);
}

}  // namespace

WDialog* WDialog::create() { return createObject<WDialog>(); }

WDialog* WDialog::create(const std::string& path) {
    WDialog* dialog = create();
    if (dialog) dialog->loadFromFile(path);
    return dialog;
}

void WDialog::loadFromFile(const std::string& path) {
    // On a second load the old dim layer goes with the other children, so mBackgroundLayer must
    // not be used until it is set again below.
    removeAllChildren();
    Node* layout = layout::load(path);
    mBackgroundLayer = LayerColor::create({43, 43, 43, 100});
    addChild(mBackgroundLayer, 0);
    // Its own dim (shown when it is stacked on another) covers the window as the modal layer does.
    mBackgroundLayer->setCoversWindow(true);
    // Stays hidden until WDialogManager::showDialog fades it in over a dialog underneath.
    mBackgroundLayer->setVisible(false);
    swallowTouches(mBackgroundLayer);
    if (layout) addChild(layout, 1);
    setLayoutFile(layout ? std::string() : path);  // without it, what is missed names the broken file
    // Has to follow addChild(layout): the walk starts at the dialog and finds only buttons already
    // in its tree.
    applyOnButtonClicked();
    listenToKeys();
}

// One pass counts the buttons, hidden ones included, and notes the three names. "BTN_OK" alone is
// the way out; "BTN_OK" beside "BTN_BUY" makes two buttons, so the answer is empty and the back
// key presses nothing.
std::string WDialog::wayOutButton() {
    int buttons = 0;
    bool close = false, no = false, ok = false;
    forEachButton(this, [&](const ui::Button* node) {
        ++buttons;
        close = close || node->getName() == "BTN_CLOSE";
        no = no || node->getName() == "BTN_NO";
        ok = ok || node->getName() == "BTN_OK";
    });
    if (close) return "BTN_CLOSE";
    if (no) return "BTN_NO";
    return ok && buttons == 1 ? "BTN_OK" : "";
}

std::string WDialog::mainButton() {
    for (const char* name : {"BTN_YES", "BTN_OK", "BTN_BUY", "BTN_CONTINUE"}) {
        if (WUtils::findOptionalChild(this, name) != nullptr) return name;
    }
    return "";
}

bool WDialog::press(const std::string& name) {
    if (name.empty()) return false;
    auto* button = dynamic_cast<ui::Button*>(WUtils::findOptionalChild(this, name));
    if (button == nullptr || !button->isEnabled()) return false;
    // A button inside a hidden panel is hidden too, so each ancestor up to the dialog is checked.
    // The dialog's own visibility is not.
    for (Node* node = button; node != this; node = node->getParent()) {
        if (node == nullptr || !node->isVisible()) return false;
    }
    RefPtr<WDialog> keep(this);  // the button may close the dialog or change the screen
    // Calls the hook directly; other click listeners set on the button do not run for a key.
    onButtonClicked(button);
    return true;
}

void WDialog::listenToKeys() {
    // Both loadFromFile() and onBackKey() come here, and a second listener would press twice for
    // one key.
    if (mKeys) return;
    mKeys = EventListenerKeyboard::create();
    mKeys->onKeyReleased = [this](KeyCode key, Event* event) {
        // Every open dialog has its own listener, so each checks that it is the last on the stack:
        // with A under B, only B answers.
        if ((key != KeyCode::Back && key != KeyCode::Enter) || mManager == nullptr || mManager->getDialogs().empty() ||
            mManager->getDialogs().back() != this)
            return;
        if (key == KeyCode::Back && mBackAction) {
            event->stopPropagation();
            // The action may close the dialog, which owns mBackAction; without this reference the
            // function could be destroyed while it runs.
            RefPtr<WDialog> keep(this);
            mBackAction();
            return;
        }
        // The event is stopped only if a button took it; otherwise the listeners behind still hear
        // the key.
        if (press(key == KeyCode::Back ? wayOutButton() : mainButton())) event->stopPropagation();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mKeys.get(), this);
}

void WDialog::applyOnButtonClicked() {
    forEachButton(this, [this](ui::Button* button) {
        button->setPressedActionEnabled(true);
        button->addClickEventListener([this, button](Ref*) { onButtonClicked(button); });
    });
}

void WDialog::dismiss() {
    if (mManager) mManager->dismissDialog(this);
}

void WDialog::onBackKey(std::function<void()> action) {
    mBackAction = std::move(action);
    listenToKeys();
}

void WDialog::showOkDialog(const std::string& caption, const std::string& description, std::function<void()> callback) {
    WOkDialog* dialog = showMessage<WOkDialog>("interface/dialogs/msg_box_ok.csb", caption, description);
    if (dialog == nullptr) return;
    dialog->mOnOk = std::move(callback);
    showOnCurrentScene(dialog);
}

void WDialog::showYesNoDialog(const std::string& caption, const std::string& description,
                              std::function<void(bool)> callback) {
    WYesNoDialog* dialog = showMessage<WYesNoDialog>("interface/dialogs/msg_box_yes_no.csb", caption, description);
    if (dialog == nullptr) return;
    dialog->mOnAnswer = std::move(callback);
    showOnCurrentScene(dialog);
}

WOkDialog* WOkDialog::create() { return createObject<WOkDialog>(); }

void WOkDialog::onButtonClicked(ui::Button* button) {
    RefPtr<WOkDialog> keep(this);  // the callback may open other dialogs or switch screens
    // The callback runs while this dialog is still on the stack. If it opens B over this dialog A,
    // the stack goes from A to A, B and then, after dismiss(), to B: it is never empty in between,
    // so the screen stays held throughout.
    if (button->getName() == "BTN_OK" && mOnOk) mOnOk();
    dismiss();
}

WYesNoDialog* WYesNoDialog::create() { return createObject<WYesNoDialog>(); }

void WYesNoDialog::onButtonClicked(ui::Button* button) {
    RefPtr<WYesNoDialog> keep(this);
    // A back key that presses "BTN_NO" or "BTN_CLOSE" comes through here too and answers false.
    if (mOnAnswer) mOnAnswer(button->getName() == "BTN_YES");
    dismiss();
}
