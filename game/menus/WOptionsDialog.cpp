/*
 * Drives the options dialog: its main and language pages, the setting switches, and the social
 * account with its avatar. A click first changes the profile, the language or the account, and
 * updateOptions then reads the state back into the dialog. Logins and downloads can finish later,
 * so update() watches for them, comparing the account's state with the one last shown and putting
 * the picture up once it has arrived. The avatar's address, picture and retry timing are shared by
 * all instances, so they outlast a closed dialog.
 */
#include "menus/WOptionsDialog.h"

#include "core/WClock.h"
#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WJSONReader.h"
#include "core/WSoundManager.h"
#include "core/WUtils.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "services/WServices.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <map>

using namespace engine;

std::string WOptionsDialog::mAvatarUrl;
RefPtr<Texture2D> WOptionsDialog::mAvatarTexture;
bool WOptionsDialog::mAvatarPending = false;
std::time_t WOptionsDialog::mAvatarRetryAt = 0;
double WOptionsDialog::mAvatarPause = WOptionsDialog::kAvatarFirstPause;

namespace {

// Keyed by the name of the layout row around a BTN_CHECK; the value is the profile key that the
// button flips.
const std::map<std::string, std::string> kSettingRows = {
    {"MUSIC", "O_MUSIC"}, {"SOUND", "O_SOUND"}, {"NOTIFICATION", "O_NOTIFIACTION"}};

// A downloaded picture shown at the size of the avatar the layout drew.
void showAvatar(Sprite* sprite, Texture2D* texture) {
    if (sprite == nullptr || texture == nullptr || sprite->getTexture() == texture) return;
    // Measured before the scale is replaced below. An avatar of 100 by 100 at scale 0.8 shows as
    // 80 by 80, so a picture of 200 by 160 gets the scales 0.4 and 0.5.
    const Size shown{sprite->getContentSize().width * sprite->getScaleX(),
                     sprite->getContentSize().height * sprite->getScaleY()};
    sprite->setTexture(texture);
    const Size natural = texture->getContentSize();
    if (natural.width > 0 && natural.height > 0)
        sprite->setScale(shown.width / natural.width, shown.height / natural.height);
}

void open(const std::string& url) {
    if (Application* app = Application::getInstance()) app->openURL(url);
}

void showSetting(Node* root, const char* row, bool on) {
    Node* node = WUtils::getChildByNameRecursevly(root, row);
    if (node == nullptr) return;
    if (Node* onLook = node->getChildByName("ON")) onLook->setVisible(on);
    if (Node* offLook = node->getChildByName("OFF")) offLook->setVisible(!on);
}

}  // namespace

WOptionsDialog* WOptionsDialog::create() { return createObject<WOptionsDialog>(); }

bool WOptionsDialog::init() {
    if (!WDialog::init()) return false;
    loadFromFile("interface/options/options.csb");
    mOptions = WUtils::getChildByNameRecursevly(this, "OPTIONS");
    mLanguages = WUtils::getChildByNameRecursevly(this, "LANGUAGES");
    mAvatar = dynamic_cast<Sprite*>(WUtils::getChildByNameRecursevly(this, "AVATAR"));
    mShownLoggedIn = false;
    // Escape (the back key) leaves the language list for the main page, and the main page for the screen.
    onBackKey([this] {
        if (mLanguages && mLanguages->isVisible())
            showLanguages(false);
        else
            dismiss();
    });
    return true;
}

void WOptionsDialog::showLanguages(bool languages) {
    if (mOptions) mOptions->setVisible(!languages);
    if (mLanguages) mLanguages->setVisible(languages);
}

std::string WOptionsDialog::mainButton() {
    return mLanguages && mLanguages->isVisible() ? "BTN_LANG_BACK" : "BTN_CLOSE";
}

void WOptionsDialog::onEnter() {
    WDialog::onEnter();
    showLanguages(false);
    updateOptions();
    scheduleLazyUpdate();
}

void WOptionsDialog::updateOptions() {
    WGame* game = WGame::getGame();
    const std::string lang = game->getLang();
    for (const std::string& code : WConsts::availableLangs) {
        // Language buttons are named by the code in capitals, en as EN; onButtonClicked lowers the
        // name to get the code back.
        Node* button = mLanguages ? WUtils::getChildByNameRecursevly(mLanguages, WUtils::toUpper(code)) : nullptr;
        if (Node* selected = button ? button->getChildByName("SELECTED") : nullptr) selected->setVisible(code == lang);
    }
    if (auto* flag = WUtils::getChild<ui::Button>(this, "BTN_LANG", true)) {
        const std::string picture = "graphics/options/langs/" + lang + ".png";
        flag->loadTextures(picture, picture, picture);
    }
    WUser* user = game->getUser();
    showSetting(this, "SOUND", user->getBoolData(WSave::OptionsSound));
    showSetting(this, "NOTIFICATION", user->getBoolData(WSave::OptionsNotification));
    updateSocialWidget();
}

void WOptionsDialog::updateSocialWidget() {
    IWSocialShare* share = WGame::getGame()->getActiveSocialShare();
    const std::string id = share ? share->getId() : std::string();
    if (Node* group = WUtils::getChildByNameRecursevly(this, "GROUP")) {
        // An id of VK leaves BTN_GROUP_VK visible and hides the other children.
        for (Node* child : group->getChildren()) child->setVisible(child->getName() == "BTN_GROUP_" + id);
    }
    Node* log = WUtils::getChildByNameRecursevly(this, "LOG");
    if (log) {
        for (Node* child : log->getChildren()) child->setVisible(child->getName() == "BTN_LOG_" + id);
    }
    Node* widget = WUtils::getChildByNameRecursevly(this, "SOCIAL_WIDGET");
    // The account counts as shown only once its information parses as a JSON object. Until then
    // the logged-out look stays and mShownLoggedIn is false, so update() comes back here for as
    // long as the account reports being logged in.
    const std::string info = (share && share->isLoggedIn()) ? share->getUserInformation() : std::string();
    rapidjson::Document doc;
    if (!info.empty() && WJSONReader::parse(doc, info) && doc.IsObject()) {
        // GetString is valid only on a string value, so a missing key or one of another type gives
        // an empty string instead.
        auto text = [&](const char* key) {
            const rapidjson::Value& object = doc;
            auto it = object.FindMember(key);
            return (it != object.MemberEnd() && it->value.IsString()) ? std::string(it->value.GetString())
                                                                      : std::string();
        };
        if (auto* name = widget ? WUtils::getChild<ui::Text>(widget, "NAME", true) : nullptr)
            name->setString(text("name"));
        const std::string avatar = text("avatar");
        auto* sprite = widget ? dynamic_cast<Sprite*>(WUtils::getChildByNameRecursevly(widget, "AVATAR")) : nullptr;
        if (avatar == mAvatarUrl) {
            showAvatar(sprite, mAvatarTexture.get());
        } else if (!avatar.empty()) {
            mAvatarUrl = avatar;
            mAvatarTexture.reset();  // the last account's picture is not this one's
            // A request for the previous address may still be out. Its reply will be dropped, so
            // the flag has to be cleared here, or requestAvatar would go on waiting and not start
            // the new download.
            mAvatarPending = false;
            mAvatarRetryAt = 0;
            mAvatarPause = kAvatarFirstPause;
            requestAvatar();
        }
        if (widget) widget->setVisible(true);
        if (log) log->setVisible(false);
        mShownLoggedIn = true;
        return;
    }
    if (widget) widget->setVisible(false);
    if (log) log->setVisible(true);
    mShownLoggedIn = false;
}

// Can be called as often as wanted: a download starts only when an address is known, no picture is
// held, no request is out and the retry time has come.
void WOptionsDialog::requestAvatar() {
    if (mAvatarUrl.empty() || mAvatarTexture || mAvatarPending || WClock::now() < mAvatarRetryAt) return;
    mAvatarPending = true;
    // A late reply for an address no longer shown (another account logged in meanwhile) is dropped.
    const std::string avatar = mAvatarUrl;
    // The callbacks capture a copy of the address and touch static members only, so a reply may
    // arrive after the dialog that asked is destroyed.
    WUtils::requestTextureAsync(
        avatar,
        [avatar](Texture2D* texture) {
            if (avatar != mAvatarUrl) return;
            mAvatarPending = false;
            mAvatarTexture = texture;
        },
        [avatar] {
            if (avatar != mAvatarUrl) return;
            mAvatarPending = false;
            // A failure waits out the present pause and doubles the next one: p, 2p, 4p and so on,
            // up to kAvatarLongestPause. A new address starts again from kAvatarFirstPause.
            mAvatarRetryAt = WClock::now() + static_cast<std::time_t>(mAvatarPause);
            mAvatarPause = std::min(mAvatarPause * 2, kAvatarLongestPause);
        });
}

void WOptionsDialog::update(float dt) {
    WDialog::update(dt);
    if (mShownLoggedIn) requestAvatar();
    showAvatar(mAvatar, mAvatarTexture.get());  // once its download has come
    IWSocialShare* share = WGame::getGame()->getActiveSocialShare();
    // A login or logout may complete after the click was handled; comparing with what is on show
    // catches the change whenever it comes.
    if (share && mShownLoggedIn != share->isLoggedIn()) updateSocialWidget();
}

void WOptionsDialog::onButtonClicked(ui::Button* button) {
    RefPtr<WOptionsDialog> keep(this);
    WGame* game = WGame::getGame();
    const std::string& name = button->getName();
    IWSocialShare* share = game->getActiveSocialShare();
    if (name == "BTN_CLOSE") {
        dismiss();
        return;
    }
    if (name == "BTN_LANG") {
        showLanguages(true);
    } else if (name == "BTN_LANG_BACK") {
        showLanguages(false);
    } else if (name == "BTN_CHECK") {
        Node* row = button->getParent();
        auto it = row ? kSettingRows.find(row->getName()) : kSettingRows.end();
        if (it != kSettingRows.end()) {
            const bool on = !game->getUser()->getBoolData(it->second);
            game->getUser()->setBoolData(it->second, on);
            // Comes after the profile is written, and only for a switch to on; switching off, or
            // the notification row, tells the sound manager nothing.
            if (on && (it->second == WSave::OptionsSound || it->second == WSave::OptionsMusic))
                game->getSoundManager()->switchedOn();
        }
    } else if (name.rfind("BTN_LOG_", 0) == 0) {
        // Any button with the BTN_LOG_ prefix logs in to the active share, whatever follows it.
        // BTN_LOGOUT has no underscore after LOG, so the prefix test leaves it to its own branch.
        if (share) share->login();
    } else if (name == "BTN_LOGOUT") {
        if (share) share->logout();
    } else if (name == "BTN_GROUP_VK") {
        open(std::string(ORVELLO_VK_URL) + "club" + WConsts::ourVkGroupId);
    } else if (name == "BTN_GROUP_FB") {
        open(std::string(ORVELLO_FB_URL) + WConsts::ourFBGroupId);
    } else if (name == "BTN_SEND_US") {
        open(ORVELLO_STORE_URL);
    } else {
        // Whatever name is left is tried as a language, EN becoming en. One that is no available
        // code changes nothing, and picking the current language just returns to the main page.
        const std::string code = WUtils::toLower(name);
        const auto& langs = WConsts::availableLangs;
        if (std::find(langs.begin(), langs.end(), code) != langs.end()) {
            if (code != game->getLang()) game->setLang(code);
            showLanguages(false);
        }
    }
    updateOptions();
}
