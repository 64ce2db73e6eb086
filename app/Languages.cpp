/*
 * Checks a language code against WConsts::availableLangs and joins that list, in its own order,
 * into text for messages.
 */
#include "Languages.h"

#include "core/WConsts.h"

#include <algorithm>

bool isGameLanguage(const std::string& code) {
    const auto& langs = WConsts::availableLangs;
    return std::find(langs.begin(), langs.end(), code) != langs.end();
}

std::string gameLanguages() {
    std::string out;
    for (const std::string& code : WConsts::availableLangs) out += (out.empty() ? "" : " ") + code;
    return out;
}
