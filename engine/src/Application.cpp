/*
 * Holds the process's one application object and passes requests for the language, web addresses
 * and asset fetches to mPlatform. Without a platform the language is "en" and the other requests
 * return false. Two free functions need no platform: one picks a language code from locale
 * settings, the other vets an address before openURL hands it on.
 */
#include "engine/Application.h"

#include <cassert>
#include <cctype>

namespace engine {

namespace {

Application* gApplication = nullptr;

}  // namespace

Application::Application() {
    assert(gApplication == nullptr && "one application per process");
    gApplication = this;
}

Application::~Application() {
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::getInstance() { return gApplication; }

std::string Application::getCurrentLanguageCode() const {
    return mPlatform ? mPlatform->getLanguageCode() : std::string("en");
}

bool Application::openURL(const std::string& url) {
    return mPlatform != nullptr && isWebAddress(url) && mPlatform->openURL(url);
}

bool Application::fetchAsset(const std::string& path, const std::function<void(bool)>& done) {
    return mPlatform != nullptr && mPlatform->fetchAsset(path, done);
}

// The first setting that yields a code wins: with null, "" and "pt_BR.UTF-8" the letters before
// the underscore give "pt".
std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value == nullptr || *value == '\0') continue;
        const std::string locale(value);
        // Without this test "C" would be too short and fall through to the next setting, and
        // "POSIX" would come back as "posix".
        if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "en";
        std::string code;
        for (char c : locale) {
            if (!std::isalpha(static_cast<unsigned char>(c))) break;
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (code.size() < 2) continue;
        if (code.size() > 2) return code;  // a three-letter language, such as "fil"
        // Norwegian locales name the written standard (Bokmål, Nynorsk); the language is Norwegian.
        if (code == "nb" || code == "nn") return "no";
        return code;
    }
    return "en";
}

bool isWebAddress(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        const std::string p(prefix);
        if (url.size() <= p.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        }
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // No control characters or blanks: the address is handed to other programs as one argument.
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace engine
