#pragma once

namespace engine {

// Key codes delivered to keyboard listeners. The device back key and Escape share one code, 6.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Escape = 6,
    Backspace = 7,
    Tab = 8,
    Enter = 9,
    Space = 10,
    Left = 20,
    Right = 21,
    Up = 22,
    Down = 23,
    Delete = 24,
    Digit0 = 30,  // Digit0 + n for the digit n
    A = 50,       // A + n for the n-th Latin letter
    F1 = 90,      // F1 + n for the function key n + 1
    Other = 200,
};

constexpr KeyCode digitKey(int digit) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + digit); }
constexpr KeyCode letterKey(char upper) { return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (upper - 'A')); }

}  // namespace engine
