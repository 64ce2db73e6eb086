#pragma once

#include <string>

// Whether the game ships the language with this code.
bool isGameLanguage(const std::string& code);

// The codes of the game's languages, separated by spaces, for messages that refuse another.
std::string gameLanguages();
