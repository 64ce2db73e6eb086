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

#include <deque>

using namespace engine;

namespace {

// Every button below root, breadth-first.
template <class Visit>
void forEachButton(Node* root, Visit visit) {
    std::deque<Node*> queue{root};
    while (!queue.empty()) {
        Node* node = queue.front();
        queue.pop_front();
        if (auto* button = dynamic_cast<ui::Button*>(node)) visit(button);
        for (Node* child : node->getChildren()) queue.push_back(child);
    }
}

// A touch listener that claims every touch that reaches it.
void swallowTouches(Node* node) {
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [](Touch*, Event*) {};
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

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
    removeAllChildren();
    Node* layout = layout::load(path);
    mBackgroundLayer = LayerColor::create({43, 43, 43, 100});
    addChild(mBackgroundLayer, 0);
    // Its own dim (shown when it is stacked on another) covers the window as the modal layer does.
    mBackgroundLayer->setCoversWindow(true);
    mBackgroundLayer->setVisible(false);
    swallowTouches(mBackgroundLayer);
    if (layout) addChild(layout, 1);
    applyOnButtonClicked();
    backKeyPressesWayOut();
}

void WDialog::backKeyPressesWayOut() {
    // The way out: a close button, or the one button of a message that has nothing else to choose.
    std::string wayOut;
    int buttons = 0;
    forEachButton(this, [&](const ui::Button* node) {
        ++buttons;
        if (node->getName() == "BTN_CLOSE" || (node->getName() == "BTN_OK" && wayOut.empty())) wayOut = node->getName();
    });
    if (wayOut.empty() || (wayOut == "BTN_OK" && buttons > 1)) {
        if (mBackKey) Director::getInstance()->getEventDispatcher()->removeEventListener(mBackKey.get());
        mBackKey = nullptr;
        return;
    }
    // As a tap on it, so that whatever that button does (a reward taken, a callback) happens too.
    onBackKey([this, wayOut] {
        auto* button = WUtils::getChild<ui::Button>(this, wayOut, true);
        if (button == nullptr || !button->isVisible() || !button->isEnabled()) return;
        RefPtr<WDialog> keep(this);
        onButtonClicked(button);
    });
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
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    if (mBackKey) events->removeEventListener(mBackKey.get());
    mBackKey = EventListenerKeyboard::create();
    mBackKey->onKeyReleased = [this, action = std::move(action)](KeyCode key, Event* event) {
        if (key != KeyCode::Back || mManager == nullptr || mManager->getDialogs().empty() ||
            mManager->getDialogs().back() != this)
            return;
        event->stopPropagation();
        action();
    };
    events->addEventListenerWithSceneGraphPriority(mBackKey.get(), this);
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
    if (button->getName() == "BTN_OK" && mOnOk) mOnOk();
    dismiss();
}

WYesNoDialog* WYesNoDialog::create() { return createObject<WYesNoDialog>(); }

void WYesNoDialog::onButtonClicked(ui::Button* button) {
    RefPtr<WYesNoDialog> keep(this);
    if (mOnAnswer) mOnAnswer(button->getName() == "BTN_YES");
    dismiss();
}
