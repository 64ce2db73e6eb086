/*
 * Builds two dialogs whose scroll lists are filled with rows loaded from layout files. The shop
 * list comes from a constant table and is rebuilt whenever the "inapp_applied" event fires. The
 * invite list depends on a reply: init() asks VK for the friends, update() watches the shared
 * reply text, and the first text found is turned into rows once. Each show() loads the layout
 * before the dialog goes on the scene, because the filling code finds its nodes by name inside
 * that layout.
 */
#include "shop/WShopDialog.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WJSONReader.h"
#include "core/WTaskManager.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "screens/WScene.h"
#include "services/WCallbacks.h"
#include "services/WServices.h"
#include "shop/WShop.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <algorithm>

using namespace engine;

namespace {

// Without a current scene the dialog is simply not shown.
void showOnCurrentScene(WDialog* dialog) {
    WGame* game = WGame::getGame();
    if (dialog && game->getCurrentScene()) game->getCurrentScene()->showDialog(dialog);
}

// Changes only A to Z, whatever the locale: "ROW_1" becomes "row_1". Row names are turned into
// layout file names this way.
std::string lower(const std::string& s) {
    std::string out = s;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; });
    return out;
}

}  // namespace

// --- Shop dialog ---------------------------------------------------------------------------------

WShopDialog* WShopDialog::create() { return createObject<WShopDialog>(); }

bool WShopDialog::init() {
    if (!WDialog::init()) return false;
    mListener = EventListenerCustom::create("inapp_applied", [this](EventCustom*) { fiilWithInapps(); });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mListener.get(), this);
    return true;
}

void WShopDialog::show() {
    WShopDialog* dialog = create();
    if (dialog == nullptr) return;
    dialog->loadFromFile("interface/shop/msg_box_shop.csb");
    dialog->fiilWithInapps();
    showOnCurrentScene(dialog);
}

// Can run any number of times, since the old rows are removed first. mCountdowns keeps plain
// pointers into those rows, so watch() has to run again before the countdowns are next refreshed.
void WShopDialog::fiilWithInapps() {
    auto* scroll = WUtils::getChild<ui::ScrollView>(this, "SCROLL", true);
    if (scroll == nullptr) return;
    scroll->removeAllChildren();
    for (const auto& [rowName, itemId] : WConsts::shopDialogGameIdToProduct) {
        ui::Widget* row = WUtils::loadAsWidget("interface/shop/" + lower(rowName) + ".csb");
        if (row == nullptr) continue;
        if (Node* background = WUtils::getChildByNameRecursevly(row, "BKG")) background->setVisible(false);
        scroll->addChild(row);
        row->release();  // the scroll view keeps it now
    }
    // Rows rebuilt after a grant come in after the dialog was shown and translated.
    WScene::applyLocalization(scroll);
    // Has to come before the layout step: it decides which rows are visible, and only visible rows
    // are given a place.
    WShop::updateInapps(this);
    // The card is sized for the longest list: a shorter one sits in its middle, not under the title.
    WShop::layoutRows(scroll, 0.9f, WShop::RowsAt::Middle);
    mCountdowns.watch(this, this, WConsts::shopGameIdToProduct);
    applyOnButtonClicked();
    scheduleLazyUpdate();
}

void WShopDialog::update(float dt) {
    WDialog::update(dt);
    mAfterLogin.update();
}

void WShopDialog::onButtonClicked(ui::Button* button) {
    if (button->getName() == "BTN_CLOSE") {
        dismiss();
        return;
    }
    // Every button other than the close button is taken for a row's button, with its parent as the
    // row.
    mAfterLogin.onRowButton(button);
}

// --- Invite dialog -------------------------------------------------------------------------------

WInviteDialog* WInviteDialog::create() { return createObject<WInviteDialog>(); }

bool WInviteDialog::init() {
    if (!WDialog::init()) return false;
    // The reply text is static and outlives a dialog, so an old list would otherwise fill this one
    // at once. It is cleared before the request because clearing afterwards could wipe a reply
    // that arrives during sendEvent.
    WVKCallback::mFriends.clear();
    if (IWSocialShare* vk = WGame::getGame()->getSocialShare(WConsts::SS_VK))
        vk->sendEvent(R"({"name":"get_friends"})");
    mFilled = false;
    scheduleLazyUpdate();
    return true;
}

void WInviteDialog::show() {
    WInviteDialog* dialog = create();
    if (dialog == nullptr) return;
    dialog->loadFromFile("interface/shop/msg_box_friends.csb");
    showOnCurrentScene(dialog);
}

void WInviteDialog::update(float dt) {
    WDialog::update(dt);
    if (!mFilled && !WVKCallback::mFriends.empty()) fillFriendList();
}

void WInviteDialog::fillFriendList() {
    // Set before parsing, so an unreadable reply also counts as the answer: it ends the wait and
    // is not parsed again on every update.
    mFilled = true;
    const bool any = addFriendRows();
    // The answer has come: the wait line goes, and an answer without friends says so.
    if (Node* wait = WUtils::getChildByNameRecursevly(this, "LOC_FRIENDS_WAIT")) wait->setVisible(false);
    if (Node* none = WUtils::getChildByNameRecursevly(this, "LOC_FRIENDS_NONE")) none->setVisible(!any);
}

// Expects {"users":[{"id":"…","name":"…","avatar":"…"}]}. Text that does not parse, a missing
// "users" array and a list without usable entries all return false, which makes the caller show
// the no-friends line.
bool WInviteDialog::addFriendRows() {
    auto* scroll = WUtils::getChild<ui::ScrollView>(this, "SCROLL", true);
    if (scroll == nullptr) return false;
    rapidjson::Document doc;
    if (!WJSONReader::parse(doc, WVKCallback::mFriends) || !doc.IsObject()) return false;
    const rapidjson::Value& root = doc;
    auto users = root.FindMember("users");
    if (users == root.MemberEnd() || !users->value.IsArray()) return false;
    // A missing key and a value that is not a string both give empty text, so a numeric 42 reads
    // as "".
    auto text = [](const rapidjson::Value& v, const char* key) {
        auto it = v.FindMember(key);
        return (it != v.MemberEnd() && it->value.IsString()) ? std::string(it->value.GetString()) : std::string();
    };
    std::vector<Node*> rows;
    for (const auto& user : users->value.GetArray()) {
        if (!user.IsObject()) continue;
        ui::Widget* row = WUtils::loadAsWidget("interface/shop/friend_template.csb");
        if (row == nullptr) continue;
        scroll->addChild(row);
        row->release();
        rows.push_back(row);
        if (auto* name = WUtils::getChild<ui::Text>(row, "NAME", true)) name->setString(text(user, "name"));
        if (auto* icon = dynamic_cast<Sprite*>(WUtils::getChildByNameRecursevly(row, "ICON"))) {
            RefPtr<Sprite> keep(icon);  // referenced until the picture arrives
            // The picture is set from a queued task rather than in this callback. Both references
            // travel with the task, so the sprite and the texture outlive a dialog closed in the
            // meantime.
            WUtils::requestTextureAsync(text(user, "avatar"), [keep](Texture2D* texture) {
                RefPtr<Texture2D> picture(texture);
                WGame::getGame()->getTaskManager()->addSyncTask([keep, picture] { keep->setTexture(picture.get()); });
            });
        }
        if (auto* invite = WUtils::getChild<ui::Button>(row, "BTN_INVITE", true)) {
            invite->setPressedActionEnabled(true);
            const std::string id = text(user, "id");
            // The listener belongs to the button, so it keeps a plain pointer: a counted one would
            // make the button hold itself alive. The yes/no answer can come after the row is gone,
            // hence the counted reference taken inside.
            invite->addClickEventListener([invite, id](Ref*) {
                WDataBase* data = WGame::getGame()->getDataBase();
                RefPtr<ui::Button> button(invite);
                WDialog::showYesNoDialog(
                    data->localizate("LOC_VK_INVITE"), data->localizate("LOC_VK_INVITE_DESC"), [button, id](bool yes) {
                        // Comes before the answer is checked, so either answer disables the
                        // button, while only a yes sends the invitation.
                        button->setEnabled(false);
                        if (!yes) return;
                        // The id is pasted into JSON written by hand, so it is escaped: a quote
                        // inside it would otherwise end the string early.
                        if (IWSocialShare* vk = WGame::getGame()->getSocialShare(WConsts::SS_VK))
                            vk->sendEvent("{\"name\":\"invite\", \"id\":\"" + WUtils::escapeJson(id) + "\"}");
                    });
            });
        }
    }
    if (rows.empty()) return false;
    // The rows arrive after the dialog was shown and translated.
    WScene::applyLocalization(scroll);
    WUtils::stackFromTop(scroll, rows);
    return true;
}

// The invite buttons answer through their own click listeners, so only the close button is handled
// here.
void WInviteDialog::onButtonClicked(ui::Button* button) {
    if (button->getName() == "BTN_CLOSE") dismiss();
}
