// What the page can ask the game about what it shows, in the canvas's pixels: the screen, a node's box and
// the board. The browser tests tap through it where a player looks; nothing here changes the game.
#include "board/WGameLetter.h"
#include "board/WGamePlane.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "menus/WPlayScene.h"
#include "play/WGameScene.h"
#include "screens/WScene.h"

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/View.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char* handOver(const std::string& text) {
    // The page reads the text and frees it.
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

std::string point(engine::Vec2 design) {
    const engine::Vec2 frame = engine::Director::getInstance()->getView()->designToFrame(design);
    return "[" + std::to_string(frame.x) + "," + std::to_string(frame.y) + "]";
}

WGamePlane* runningPlane() {
    const WGame* game = WGame::getGame();
    WScene* scene = game != nullptr ? game->getCurrentScene() : nullptr;
    if (auto* menu = dynamic_cast<WPlayScene*>(scene)) return menu->getPlane();
    if (auto* level = dynamic_cast<WGameScene*>(scene)) return level->getPlane();
    return nullptr;
}

std::string quoted(const std::u16string& text) { return "\"" + WUtils::toU8String(text) + "\""; }

}  // namespace

// The name of the screen switched to last ("SPLASH", "play", "main_game", ...), empty before the game.
extern "C" EMSCRIPTEN_KEEPALIVE char* orvello_probe_screen() {
    const WGame* game = WGame::getGame();
    const WScene* scene = game != nullptr ? game->getCurrentScene() : nullptr;
    return handOver(scene != nullptr ? scene->getName() : std::string());
}

// The centre of the first node of that name in the running scene, breadth first, as "[x,y]" in the canvas's
// pixels from its top-left corner; "null" when there is none or it is hidden.
extern "C" EMSCRIPTEN_KEEPALIVE char* orvello_probe_node(const char* name) {
    engine::Node* root = engine::Director::getInstance()->getRunningScene();
    engine::Node* node = root != nullptr ? WUtils::getChildByNameRecursevly(root, name) : nullptr;
    for (const engine::Node* n = node; n != nullptr; n = n->getParent())
        if (!n->isVisible()) node = nullptr;
    if (node == nullptr) return handOver("null");
    const engine::Size size = node->getContentSize();
    return handOver(point(node->convertToWorldSpace({size.width / 2, size.height / 2})));
}

// The board of the running menu or level: {"word": the word it is laid out for, "row": the answer row ("_"
// where empty), "tiles": [{"letter", "inRow", "at": [x, y]}]}; "null" where no board shows.
extern "C" EMSCRIPTEN_KEEPALIVE char* orvello_probe_board() {
    const WGamePlane* plane = runningPlane();
    if (plane == nullptr) return handOver("null");
    std::string out =
        "{\"word\":" + quoted(plane->getTargetWord()) + ",\"row\":" + quoted(plane->getWord()) + ",\"tiles\":[";
    for (int i = 0; i < plane->letterCount(); ++i) {
        const WGameLetter* tile = plane->getLetter(i);
        if (i > 0) out += ",";
        out += "{\"letter\":" + quoted(std::u16string(1, tile->getLetter())) +
               ",\"inRow\":" + (tile->isInWord() ? "true" : "false") +
               ",\"at\":" + point(tile->getParent()->convertToWorldSpace(tile->getPosition())) + "}";
    }
    return handOver(out + "]}");
}

// 1 when the game, in its language, takes the word (UTF-8) as right in a full row, else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int orvello_probe_word(const char* word) {
    const WGame* game = WGame::getGame();
    return game != nullptr && game->getDataBase() != nullptr && game->getDataBase()->hasWord(word) ? 1 : 0;
}
