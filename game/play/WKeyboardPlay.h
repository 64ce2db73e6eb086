#pragma once

#include "engine/Ref.h"

#include <string>

namespace engine {
class EventListenerKeyboard;
class Node;
}  // namespace engine

class WGamePlane;

// Desktop play by keyboard on a board: a typed letter taps the first free tile carrying it, Backspace
// sends the last placed tile home. Both go through the board's tap, click included. The listener is bound
// to the screen, so it is paused with it under dialogs and tutorials.
engine::RefPtr<engine::EventListenerKeyboard> bindKeyboardPlay(engine::Node* screen, WGamePlane* plane);
// What typed text (UTF-8) does on a board: each letter taps the first free tile carrying it.
void typeOnBoard(WGamePlane* plane, const std::string& text);
