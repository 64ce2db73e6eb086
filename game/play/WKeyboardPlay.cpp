/*
 * Turns keyboard events into board moves: typed text is decoded and passed on character by
 * character, and a Backspace press removes the last letter. The listener's callbacks hold a raw
 * plane pointer, so the plane must outlive them.
 */
#include "play/WKeyboardPlay.h"

#include "board/WGamePlane.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Utf8.h"

using namespace engine;

void typeOnBoard(WGamePlane* plane, const std::string& text) {
    for (char32_t c : utf8::decodeReplacing(text)) {
        // Board letters are 16 bits wide; a larger code point, such as an emoji, would be
        // truncated into a different character, so it is skipped.
        if (c <= 0xFFFF) plane->selectByLetter(static_cast<char16_t>(c));
    }
}

RefPtr<EventListenerKeyboard> bindKeyboardPlay(Node* screen, WGamePlane* plane) {
    RefPtr<EventListenerKeyboard> keys = EventListenerKeyboard::create();
    keys->onTextInput = [plane](const std::string& text, Event*) { typeOnBoard(plane, text); };
    keys->onKeyPressed = [plane](KeyCode key, Event*) {
        if (key == KeyCode::Backspace) plane->removeLastLetter();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys.get(), screen);
    return keys;
}
