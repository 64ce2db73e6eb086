#pragma once

#include <functional>
#include <string>

namespace engine {

// What the engine needs of the device it runs on.
class Platform {
public:
    virtual ~Platform() = default;
    // Two-letter code of the device language, such as "en".
    virtual std::string getLanguageCode() const = 0;
    // Opens a web address in the device's browser; only http and https addresses are opened.
    virtual bool openURL(const std::string& url) = 0;
    // Fetches an asset that is not packed with the app (a browser fetches a language's word set when it is
    // first chosen) into the asset root, and calls done on the main thread with whether it is there now.
    // False, and done is never called, where every asset is packed.
    virtual bool fetchAsset(const std::string& /*path*/, const std::function<void(bool)>& /*done*/) { return false; }
};

// The app's entry points, called by the backend that runs it. One instance per process.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    // Launch finished: the app sets up its view and runs its first scene. Returns false to quit.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    void setPlatform(Platform* platform) { mPlatform = platform; }
    std::string getCurrentLanguageCode() const;
    bool openURL(const std::string& url);
    bool fetchAsset(const std::string& path, const std::function<void(bool)>& done);

private:
    Platform* mPlatform = nullptr;  // owned by the backend
};

// The language code in a POSIX locale environment (LC_ALL, LC_MESSAGES, LANG, in that order): "de" for
// "de_DE.UTF-8", "no" for the Norwegian "nb_NO"; "en" when none is set or the value is "C" or "POSIX".
std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);
// True for an http or https address, the only kind the engine opens or fetches.
bool isWebAddress(const std::string& url);

}  // namespace engine
