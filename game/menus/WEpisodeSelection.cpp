/*
 * Shows the episode cards in a scrolling list and handles a tap on one of them. initEpisodes
 * builds the cards, and updateEpisodes refreshes them in place, relying on the time attack being
 * first so that episode i is child i + 1 of the list. A tap opens the map of an unlocked episode;
 * for a locked one the star balance decides between the unlock dialog and the one that offers more
 * stars. The unlock dialog changes the profile and then climbs the tree to this screen to have its
 * cards refreshed.
 */
#include "menus/WEpisodeSelection.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "progress/WAnalytics.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WAnimationParser.h"
#include "screens/WDialogManager.h"
#include "services/WServices.h"
#include "shop/WShop.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/LayoutFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

void setText(Node* root, const std::string& name, const std::string& text) {
    if (auto* widget = WUtils::getChild<ui::Text>(root, name, true)) widget->setString(text);
}

void onClick(Node* root, const std::string& name, std::function<void(Ref*)> action) {
    if (auto* button = WUtils::getChild<ui::Button>(root, name, true)) {
        button->setPressedActionEnabled(true);
        button->addClickEventListener(std::move(action));
    }
}

}  // namespace

bool WEpisodeSelection::init() {
    if (!WScene::init()) return false;
    mRoot = layout::load("interface/episode_selection/selection.csb");
    if (mRoot == nullptr) mRoot = Node::create();
    addChild(mRoot, 1);
    WUtils::correctLayerPos(mRoot);
    mScrollView = WUtils::getChild<ui::ScrollView>(mRoot, "SCROLL", true);
    mStarsCount = WUtils::getChild<ui::Text>(mRoot, "STARS_COUNT", true);
    initEpisodes();
    initBack();
    WAnimationParser::loadAnimationFromFile("anims/episode_selection.xml", this);
    return true;
}

// Moves the loaded layout's children one by one into a new container. Without a layout the
// container comes back empty and size is untouched, but it still takes its place in the list,
// which keeps the cards' indices in step with the episodes.
ui::Widget* WEpisodeSelection::loadItem(const std::string& id, Size* size) {
    ui::Layout* item = ui::Layout::create();
    Node* loaded = layout::load("interface/episodes/" + id + "/e_select.csb");
    while (loaded && !loaded->getChildren().empty()) {
        // Holds the child while it has no parent; removeFromParent could otherwise destroy it
        // before addChild takes it over.
        RefPtr<Node> child(loaded->getChildren().front());
        child->removeFromParent();
        if (size) *size = child->getContentSize();
        item->addChild(child.get());
    }
    return item;
}

void WEpisodeSelection::initEpisodes() {
    if (mScrollView == nullptr) return;
    mScrollView->removeAllChildren();
    WGame* game = WGame::getGame();
    WDataBase* data = game->getDataBase();

    WEpisode* timeAttack = data->getTimeAttackEpisode();
    ui::Widget* first = loadItem(timeAttack->getId(), nullptr);
    setText(first, "EPISODE_NAME", timeAttack->getName(""));
    setText(first, "SCORE", game->getUser()->getStringData(WSave::TimeAttackScore));
    onClick(first, "EPISODE_PLAY", [](Ref*) { WGame::getGame()->changeScene(WConsts::STIME_ATTACK, "fade"); });
    onClick(first, "BTN_LEADER", [](Ref*) {
        WJSONMaker record;
        record.set("id", "leader_time_attack");
        record.set("source", "episodes");
        WStatistic::send("btn_click", record);
        if (WSocialService* social = WGame::getGame()->getSocialService())
            social->showLeaderboard(WConsts::LEADER_TIME_ATTACK);
    });
    mScrollView->addChild(first);

    // Overwritten by each episode's card that loads, so the last one sets the row height for the
    // whole list; the time attack's card passes no size.
    Size itemSize;
    for (int i = 0; i < data->getEpisodeCount(); ++i) {
        WEpisode* episode = data->getEpisode(i);
        ui::Widget* item = loadItem(episode->getId(), &itemSize);
        if (Node* locked = WUtils::getChildByNameRecursevly(item, "LOCKED"))
            setText(locked, "LOCK_PRICE", episode->getInfo("price"));
        setText(item, "EPISODE_NAME", episode->getName(""));
        onClick(item, "EPISODE_PLAY", [this, episode](Ref* sender) { onPlayClick(sender, episode); });
        mScrollView->addChild(item);
    }

    const float width = mScrollView->getContentSize().width;
    const auto& items = mScrollView->getChildren();
    const float h = itemSize.height;
    // Rows are 1.1 card heights apart, each card placed at the middle of its row, with 80 units
    // left below the last. With h at 100 and 4 cards, inner is 520 and the positions from the top
    // are 465, 355, 245 and 135.
    const float inner = 80 + static_cast<float>(items.size()) * 1.1f * h;
    mScrollView->setInnerContainerSize({width, inner});
    // Whole units: the cards are pictures drawn one texel to a pixel, crisp only on the pixel grid.
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->setPosition(std::round(width / 2),
                              std::round(inner - (static_cast<float>(i + 1) * 1.1f - 0.55f) * h));
}

void WEpisodeSelection::updateEpisodes() {
    if (mScrollView == nullptr) return;
    WGame* game = WGame::getGame();
    WDataBase* data = game->getDataBase();
    WUser* user = game->getUser();
    const auto& items = mScrollView->getChildren();
    if (items.empty()) return;
    setText(items[0], "SCORE", user->getStringData(WSave::TimeAttackScore));
    setText(items[0], "EPISODE_NAME", data->getTimeAttackEpisode()->getName(""));
    for (int i = 0; i < data->getEpisodeCount() && static_cast<std::size_t>(i) + 1 < items.size(); ++i) {
        WEpisode* episode = data->getEpisode(i);
        Node* item = items[static_cast<std::size_t>(i) + 1];
        setText(item, "EPISODE_NAME", episode->getName(""));
        const WEpisodeSave* save = user->getEpisodeSave(episode);
        if (save == nullptr) continue;
        if (Node* locked = WUtils::getChildByNameRecursevly(item, "LOCKED")) locked->setVisible(save->locked);
        // An episode of ten levels with 7 stars won shows 7/30, three stars being the most a level
        // counts for.
        setText(
            item, "EPISODE_STARS",
            std::to_string(user->getEpisodeStars(episode)) + "/" + std::to_string(3 * episode->getDifficultCount()));
        setText(item, "CROWN_SCORE", std::to_string(episode->getCrownScore()));
    }
}

// Rereads the balance on every update, so stars spent or granted while a dialog is open show in
// the top bar without a call from the dialog.
void WEpisodeSelection::update(float dt) {
    WScene::update(dt);
    if (mStarsCount) mStarsCount->setString(WGame::getGame()->getUser()->getStringData(WSave::StarsCount));
}

void WEpisodeSelection::onEnter() {
    WScene::onEnter();
    updateEpisodes();
    if (WAdsManager* ads = WGame::getGame()->getAdsManager()) ads->showAds(WAds::Banner, "");
}

void WEpisodeSelection::onExit() {
    WScene::onExit();
    WGame* game = WGame::getGame();  // gone when the engine shuts down after the game
    if (WAdsManager* ads = game ? game->getAdsManager() : nullptr) ads->hideAds(WAds::Banner);
}

void WEpisodeSelection::doBack() { WGame::getGame()->changeScene(WConsts::SPLAY, "cross"); }

// Works in world coordinates, since card, list and picture hang under different parents. The
// dialog must already have a parent, as its place is worked out from there; without a picture
// named CARD nothing moves.
void WEpisodeSelection::scrollClearOf(Node* card, WDialog* dialog) {
    Node* picture = dialog ? WUtils::findOptionalChild(dialog, "CARD") : nullptr;
    if (mScrollView == nullptr || card == nullptr || picture == nullptr || dialog->getParent() == nullptr) return;
    const auto worldBox = [](Node* node) {
        const Size size = node->getContentSize();
        return node->getNodeToWorldTransform().apply(Rect{0, 0, size.width, size.height});
    };
    // The dialog pops in from nothing: its picture's box at its full size, around where it is placed.
    const Vec2 centre = dialog->getParent()->convertToWorldSpace(dialog->getPosition() + picture->getPosition());
    const Size size = picture->getContentSize();
    const Rect covered{centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
    const Rect item = worldBox(card);
    const Rect list = worldBox(mScrollView);
    constexpr float kGap = 4;
    // Clear means at least 4 units between card and picture, above or below; distance sideways is
    // not considered. A clear card that also lies wholly within the list's view needs no
    // scrolling.
    const bool clear = item.getMinY() >= covered.getMaxY() + kGap || item.getMaxY() <= covered.getMinY() - kGap;
    if (clear && item.getMinY() >= list.getMinY() && item.getMaxY() <= list.getMaxY()) return;
    // How far the list can go each way from where it is.
    const float range = mScrollView->getInnerContainerSize().height - mScrollView->getContentSize().height;
    // With a range of 400 and an offset of 100, the cards can move down by 100 and up by 300. The
    // floor at zero covers a list shorter than its view, which has no room to move.
    const float down = std::max(0.f, mScrollView->getScrollOffset());
    const float up = std::max(0.f, range - down);
    float best = 0;
    bool found = false;
    // The first step lifts the card just above the picture, the second drops it just below. For a
    // picture from 300 to 500 and a card from 380 to 480 they are 124 and -184; if both keep the
    // card in view and within the scroll range, the shorter move, 124, wins.
    for (const float dy : {covered.getMaxY() + kGap - item.getMinY(), covered.getMinY() - kGap - item.getMaxY()}) {
        const bool fits = item.getMaxY() + dy <= list.getMaxY() && item.getMinY() + dy >= list.getMinY();
        const bool reaches = dy >= -down && dy <= up;
        if (fits && reaches && (!found || std::abs(dy) < std::abs(best))) {
            best = dy;
            found = true;
        }
    }
    // Every card of the shipped list has a way out; a list too short for one stays as it is.
    if (found) mScrollView->scrollBy(best);
}

// Ignores the tap when there is no episode or the profile holds no save for it. A balance equal to
// the price is enough: at a price of 10, 9 stars lead to the more-stars dialog and 10 to the
// unlock.
void WEpisodeSelection::onPlayClick(Ref* sender, WEpisode* episode) {
    WGame* game = WGame::getGame();
    WUser* user = game->getUser();
    const WEpisodeSave* save = episode ? user->getEpisodeSave(episode) : nullptr;
    if (save == nullptr) return;
    if (!save->locked) {
        game->openEpisodeMap(episode, "cross");
        return;
    }
    const int price = WUtils::toInt(episode->getInfo("price"));
    WDialog* dialog = nullptr;
    if (user->getIntData(WSave::StarsCount) < price) {
        WEpisodeMoreStarsDialog* more = WEpisodeMoreStarsDialog::create();
        // The layout is loaded first because initWithEpisode looks up the rows it fills by name.
        more->loadFromFile("interface/episode_selection/msg_box_more_stars.csb");
        more->initWithEpisode(episode);
        WAnimationParser::loadAnimationFromFile("anims/msg_box_more_stars.xml", more);
        dialog = more;
    } else {
        WEpisodeStarUnlockDialog* unlock = WEpisodeStarUnlockDialog::create();
        unlock->loadFromFile("interface/episode_selection/msg_box_unlock.csb");
        unlock->initWithEpisode(episode);
        dialog = unlock;
    }
    getDialogManager()->showDialog(dialog);
    // Follows showDialog because scrollClearOf does nothing for a dialog without a parent. The box
    // kept clear is that of the tapped button.
    scrollClearOf(dynamic_cast<Node*>(sender), dialog);
}

// --- Unlock dialog -------------------------------------------------------------------------------

WEpisodeStarUnlockDialog* WEpisodeStarUnlockDialog::create() { return createObject<WEpisodeStarUnlockDialog>(); }

void WEpisodeStarUnlockDialog::initWithEpisode(WEpisode* episode) {
    mEpisode = episode;
    setText(this, "STARS_COUNT", episode->getInfo("price"));
}

void WEpisodeStarUnlockDialog::onShown() {
    if (mEpisode == nullptr) return;
    const std::string question = WGame::getGame()->getDataBase()->localizate("LOC_UNLOCK_DESC");
    // An empty translation leaves the layout's own text in place.
    if (!question.empty()) setText(this, "LOC_UNLOCK_DESC", WUtils::formatText(question, mEpisode->getName("")));
}

// Buttons other than BTN_YES just close the dialog. The balance is not compared with the price
// here; that rests on onPlayClick, which opens this dialog only when the stars suffice.
void WEpisodeStarUnlockDialog::onButtonClicked(ui::Button* button) {
    RefPtr<WEpisodeStarUnlockDialog> keep(this);
    if (button->getName() == "BTN_YES" && mEpisode) {
        WJSONMaker record;
        record.set("id", mEpisode->getId());
        WStatistic::send("episode_unlocked", record);
        WUser* user = WGame::getGame()->getUser();
        // With 25 stars and a price of 10, 15 are left. The unlock has to be recorded before
        // updateEpisodes runs below, because the cards read their lock from the profile.
        user->setIntData(WSave::StarsCount,
                         user->getIntData(WSave::StarsCount) - WUtils::toInt(mEpisode->getInfo("price")));
        user->unlockEpisoed(mEpisode);
        // The screen that holds the dialog shows the lock gone at once.
        for (Node* n = getParent(); n; n = n->getParent()) {
            if (auto* selection = dynamic_cast<WEpisodeSelection*>(n)) {
                selection->updateEpisodes();
                break;
            }
        }
    }
    dismiss();
}

// --- More-stars dialog ---------------------------------------------------------------------------

WEpisodeMoreStarsDialog* WEpisodeMoreStarsDialog::create() { return createObject<WEpisodeMoreStarsDialog>(); }

void WEpisodeMoreStarsDialog::initWithEpisode(WEpisode* episode) {
    mEpisode = episode;
    // Each row shows how many stars its product gives; a row the layout lacks, or a product
    // missing from inappsMap, is skipped.
    for (const auto& [rowName, itemId] : WConsts::starsGameIdToProduct) {
        Node* row = WUtils::getChildByNameRecursevly(this, rowName);
        auto it = WConsts::inappsMap.find(itemId);
        if (row && it != WConsts::inappsMap.end()) setText(row, "STARS", std::to_string(it->second.amount));
    }
    mCountdowns.watch(this, this, {WConsts::starsGameIdToProduct.begin(), WConsts::starsGameIdToProduct.end()});
    // A view granted while the dialog is open sets the row cooling.
    if (!mListener) {
        mListener = EventListenerCustom::create("inapp_applied", [this](EventCustom*) {
            mCountdowns.refresh();
            showMissing();
        });
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mListener.get(), this);
    }
}

void WEpisodeMoreStarsDialog::onEnter() {
    WDialog::onEnter();
    mCountdowns.refresh();
}

void WEpisodeMoreStarsDialog::onShown() { showMissing(); }

// At a price of 20 and a balance of 17 the text gets 3; after a grant of one star the listener
// calls this again and it gets 2.
void WEpisodeMoreStarsDialog::showMissing() {
    if (mEpisode == nullptr) return;
    const int missing =
        WUtils::toInt(mEpisode->getInfo("price")) - WGame::getGame()->getUser()->getIntData(WSave::StarsCount);
    const std::string text = WGame::getGame()->getDataBase()->localizate("LOC_MORE_STARS_DESC");
    if (!text.empty()) setText(this, "LOC_MORE_STARS_DESC", WUtils::formatText(text, std::to_string(missing)));
}

// The row around BTN_BUY names the product, and only the star video is acted on. While it is
// cooling the row says so and no video is started. No star is credited here: the texts catch up
// when inapp_applied arrives, and the dialog stays open meanwhile.
void WEpisodeMoreStarsDialog::onButtonClicked(ui::Button* button) {
    if (button->getName() != "BTN_BUY") {
        dismiss();
        return;
    }
    Node* row = button->getParent();
    auto it = row ? WConsts::starsGameIdToProduct.find(row->getName()) : WConsts::starsGameIdToProduct.end();
    if (it == WConsts::starsGameIdToProduct.end() || it->second != WConsts::inappStarAds) return;
    if (WShop::isInappTimed(WConsts::inappStarAds)) {
        WShop::showStillCooling(row);
        return;
    }
    if (WAdsManager* ads = WGame::getGame()->getAdsManager()) ads->showAds(WAds::RewardedVideo, WConsts::inappStarAds);
}
