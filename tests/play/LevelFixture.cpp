#include "LevelFixture.h"

#include "core/WUtils.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WDialog.h"
#include "screens/WDialogManager.h"

#include "engine/Director.h"

LevelFixture::LevelFixture() {
    useBuiltAssets();
    // Level 0: three-letter words; level 1: longer words with decoys; level 2: one word, asked again and again.
    writeAsset("data/episodes/e_nature/data.txt",
               "$en\r\nACT\r\nOWL\r\nSUN\r\nFOG\r\nICE\r\nOAK\r\nBAY\r\nDEW\r\nIVY\r\nMUD\r\nSKY\r\n@@\r\n"
               "PLANT 2\r\nSTONE 2\r\nRIVER 2\r\nCLOUD 2\r\nBEACH 2\r\nFROST 2\r\nGRASS 2\r\nMAPLE 2\r\nOCEAN "
               "2\r\nSTORM 2\r\n@@\r\n"
               "ACT\r\n@@\r\n"
               "$ru\r\nКОТ\r\n@@\r\n");
    writeAsset("data/episodes/e_nature/info.txt", R"({"price":"0","crown":"5,7"})");
    writeAsset("data/episodes/e_nature/interface.txt", R"({"en":"Nature","ru":"Природа"})");
    // "CAT" is a word of another episode: any word of the language counts.
    writeAsset("data/episodes/e_animals/data.txt", "$en\r\nCAT\r\nLOW\r\n@@\r\n");
    // The menu's board has its word, so a fresh profile's first-run hand runs under the level as in the game.
    writeLocalization("en", {{"ALPHABET", "EEEAAIIOOTTNNSSRRLLDCUMPHGBFYWKV"},
                             {"LOC_PLAY", "PLAY"},
                             {"LOC_LAPY", "LAPY"},
                             {"LOC_BTN_CONTINUE", "Continue"},
                             {"LOC_WIN_TITLE", "Well done!"},
                             {"LOC_WIN_OUT_OF_TIME", "Out of time"},
                             {"LOC_GAME_TIME_UP", "Out of time, carry on"}});
}

void LevelFixture::openLevel(int level, bool tutorial, const std::string& lang) {
    load();
    srand48(7);  // the same word order and letters on every run
    mGame->setLang(lang);
    if (!tutorial) mGame->getUser()->setBoolData(WSave::TutorialComplete, true);
    engine::Director::getInstance()->runWithScene(mGame->runGame());
    mDriver->step(3);
    ASSERT_TRUE(mGame->openLevel("e_nature", level));
    mScene = dynamic_cast<WGameScene*>(mGame->getCurrentScene());
    ASSERT_NE(mScene, nullptr);
    mDriver->advance(0.5f);  // the fade to the level
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), mScene);
}

void LevelFixture::tapTile(WGameLetter* tile) {
    mDriver->tap(tile->getParent()->convertToWorldSpace(tile->getPosition()));
}

void LevelFixture::spell(const std::string& word) { spellOn(mScene->getPlane(), WUtils::toU16String(word)); }

void LevelFixture::spellAsked() { spell(WUtils::toU8String(mScene->getWord())); }

WDialog* LevelFixture::topDialog() {
    const auto& dialogs = mScene->getDialogManager()->getDialogs();
    return dialogs.empty() ? nullptr : dialogs.back();
}

void LevelFixture::tapButton(engine::Node* root, const char* name) {
    engine::Node* button = WUtils::getChildByNameRecursevly(root, name);
    ASSERT_NE(button, nullptr) << name;
    const engine::Size size = button->getContentSize();
    mDriver->tap(button->convertToWorldSpace({size.width / 2, size.height / 2}));
}

std::vector<std::string> LevelFixture::sent(const std::string& event) {
    std::vector<std::string> out;
    for (const auto& [name, json] : mStats->sent) {
        if (name == event) out.push_back(json);
    }
    return out;
}
