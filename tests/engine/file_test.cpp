/*
 * Checks how files are found, read and written, how a language is picked from locale settings, and
 * which addresses an application may open. The file tests work in temporary directories and point
 * the shared FileUtils instance at them through a scope object. That instance is used by all the
 * file tests, so a setting changed directly has to be put back by the test. Written files are read
 * back with plain streams, so a fault in the engine's reading cannot hide one in its writing.
 */
#include "test_support.h"

#include "engine/Application.h"

#include <algorithm>
#include <filesystem>

using namespace engine;
using enginetest::AssetRootScope;
using enginetest::TempDir;

namespace fs = std::filesystem;

namespace {

FileUtils& files() { return FileUtils::instance(); }

// Binary mode keeps zero bytes and line ends as they are on disk. A file that cannot be opened
// gives an empty result, so tests check existence separately where that matters.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Directory iteration has no defined order, so the names are sorted before they are compared.
// Subdirectories are listed by name but not entered.
std::vector<std::string> entriesOf(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(FileUtilsTest, SearchPathsComeBeforeTheRootInTheirOrder) {
    TempDir dir;
    dir.write("both.txt", "root");
    // Each copy holds the name of its place, so the text that is read tells which copy was found.
    dir.write("720x1280/both.txt", "sized");
    dir.write("hd/all.txt", "hd");
    dir.write("720x1280/all.txt", "sized");
    dir.write("all.txt", "root");
    dir.write("rootonly.txt", "root");
    dir.write("sub/nested.txt", "nested");
    fs::create_directories(dir.path() / "adir");
    AssetRootScope scope(dir.str(), {"720x1280"});

    EXPECT_EQ(files().getStringFromFile("both.txt"), "sized");
    EXPECT_EQ(files().fullPathForFilename("both.txt"), (dir.path() / "720x1280" / "both.txt").string());
    EXPECT_EQ(files().getStringFromFile("rootonly.txt"), "root");
    EXPECT_EQ(files().getStringFromFile("sub/nested.txt"), "nested");
    EXPECT_FALSE(files().isFileExist("adir"));  // directories are not files

    // Setting the paths replaces the whole list. "hd" has all.txt and wins there, but it lacks
    // both.txt, so that lookup moves on to the second path.
    files().setSearchPaths({"hd", "720x1280"});
    EXPECT_EQ(files().getStringFromFile("all.txt"), "hd");
    EXPECT_EQ(files().getStringFromFile("both.txt"), "sized");
    // With no search paths only the root is left. both.txt was already found elsewhere above, so a
    // remembered result must not survive a change of the list.
    files().setSearchPaths({});
    EXPECT_EQ(files().getStringFromFile("both.txt"), "root");
}

TEST(FileUtilsTest, MissingFilesReadAsEmpty) {
    TempDir dir;
    dir.write("empty.txt", "");
    AssetRootScope scope(dir.str(), {"720x1280"});
    // A plain name, a name with a directory and an absolute path must all fail in the same quiet
    // way, without an exception.
    for (const char* path : {"missing.txt", "720x1280/missing.txt", "", "/definitely/not/here.txt"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(files().fullPathForFilename(path), "");
        EXPECT_FALSE(files().isFileExist(path));
        EXPECT_EQ(files().getStringFromFile(path), "");
        EXPECT_TRUE(files().getDataFromFile(path).empty());
    }
    // An empty file and a missing one read alike, so only the existence check can tell them apart.
    EXPECT_TRUE(files().isFileExist("empty.txt"));
    EXPECT_EQ(files().getStringFromFile("empty.txt"), "");
}

TEST(FileUtilsTest, AbsolutePathsAreUsedAsTheyAre) {
    TempDir dir, other;
    // The explicit length of 4 is needed because the text holds a zero byte, at which the length
    // would otherwise be taken to end.
    other.write("data.bin", std::string("a\0b\xff", 4));
    AssetRootScope scope(dir.str());
    const std::string full = (other.path() / "data.bin").string();
    // The file lies outside the asset root, and the full path comes back unchanged.
    EXPECT_EQ(files().fullPathForFilename(full), full);
    EXPECT_EQ(files().getDataFromFile(full), (std::vector<std::uint8_t>{'a', 0, 'b', 0xff}));
}

// "--assets build/assets": the texture cache looks a full path up a second time, and the file must
// still be found from there, also once the working directory has moved on.
TEST(FileUtilsTest, ARelativeAssetRootGivesFullPathsThatStayValid) {
    TempDir dir;
    dir.write("assets/720x1280/graphics/tile.png", "png");
    const fs::path before = fs::current_path();
    // A relative root is resolved against the working directory, which belongs to the whole
    // process and so is set back right after the lookup.
    fs::current_path(dir.path());
    // The root is set while the temporary directory is current. Lookups made after the switch back
    // succeed only if the root was made absolute at this point.
    AssetRootScope scope("assets", {"720x1280"});
    const std::string full = files().fullPathForFilename("graphics/tile.png");
    fs::current_path(before);
    EXPECT_EQ(full, (dir.path() / "assets" / "720x1280" / "graphics" / "tile.png").string());
    // Looking up a full path again must give the same path and not put the root in front of it a
    // second time.
    EXPECT_EQ(files().fullPathForFilename(full), full);
    EXPECT_EQ(files().getStringFromFile(full), "png");
    EXPECT_EQ(files().getStringFromFile("graphics/tile.png"), "png");
}

TEST(FileUtilsTest, WriteCreatesDirectoriesAndKeepsBytesExactly) {
    TempDir dir;
    const fs::path target = dir.path() / "deep" / "er" / "save.json";
    // The length counts 7 bytes of JSON, one zero byte and 5 bytes for "tail" and its newline, 13
    // in all.
    const std::string bytes("{\"a\":1}\0tail\n", 13);
    ASSERT_TRUE(files().writeStringToFile(bytes, target.string()));
    EXPECT_EQ(readFile(target), bytes);
    // Writing nothing over an existing file leaves an empty file in place and does not remove it.
    ASSERT_TRUE(files().writeStringToFile("", target.string()));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::file_size(target), 0u);
}

TEST(FileUtilsTest, WriteReplacesTheFileAsAWholeAndLeavesNoTemporaries) {
    TempDir dir;
    const fs::path target = dir.path() / "save.json";
    // The first text is longer than the second, so any part of it left over would show in the
    // comparison.
    ASSERT_TRUE(files().writeStringToFile("old content that is long", target.string()));
    std::ifstream reader(target, std::ios::binary);  // a reader with the old file open
    ASSERT_TRUE(reader);

    ASSERT_TRUE(files().writeStringToFile("new", target.string()));
    EXPECT_EQ(readFile(target), "new");
    // The old file was replaced, not rewritten in place: the open reader still sees all of it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()),
              "old content that is long");
    // A helper file used during the write would be listed here if it had stayed behind.
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"save.json"});
}

TEST(FileUtilsTest, FailedWriteLeavesNothingBehind) {
    TempDir dir;
    // The directory has something in it, so the test can see that the failed write did not clear
    // it away.
    fs::create_directories(dir.path() / "taken" / "inner");
    dir.write("plain", "x");
    EXPECT_FALSE(files().writeStringToFile("text", (dir.path() / "taken").string()));  // a directory is there
    EXPECT_TRUE(fs::is_directory(dir.path() / "taken" / "inner"));
    // "plain" is a file, so the directory needed for the child cannot be made, and the file must
    // keep its content.
    EXPECT_FALSE(files().writeStringToFile("text", (dir.path() / "plain" / "child.txt").string()));
    EXPECT_EQ(readFile(dir.path() / "plain"), "x");
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"plain", "taken"}));
}

TEST(FileUtilsTest, WritablePathEndsWithSlashAndIsCreatedOnFirstUse) {
    TempDir dir;
    // The setting is shared with other tests, so the old value is kept and put back at the end.
    const std::string before = files().getWritablePath();
    const fs::path wanted = dir.path() / "user" / "data";
    files().setWritablePath(wanted.string());
    // Setting the path touches nothing on disk; asking for it creates the directory with its
    // parents.
    EXPECT_FALSE(fs::exists(wanted));
    const std::string path = files().getWritablePath();
    EXPECT_EQ(path, wanted.string() + "/");
    EXPECT_TRUE(fs::is_directory(wanted));
    // A path that already ends with a slash must not get a second one.
    files().setWritablePath(wanted.string() + "/");
    EXPECT_EQ(files().getWritablePath(), wanted.string() + "/");
    files().setWritablePath(before);
}

// A null field stands for a setting that is absent.
struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
};

// The first setting present decides, in the order lcAll, lcMessages, lang, so "C" in lcAll gives
// "en" even when lang says "de_DE". The language is the part before "_", "." or "@" in lower case:
// "PT_BR" gives "pt" and "sr@latin" gives "sr". Both "nb" and "nn" become "no", and "C" and
// "POSIX" become "en".
TEST(LocaleTest, LanguageFromLocale) {
    const LocaleCase cases[] = {
        {nullptr, nullptr, nullptr, "en"},       {"", "", "", "en"},
        {nullptr, nullptr, "de_DE.UTF-8", "de"}, {"fr_FR.UTF-8", "ru_RU", "de_DE", "fr"},
        {nullptr, "ru_RU.UTF-8", "de_DE", "ru"}, {"", "es_ES", "de_DE", "es"},
        {nullptr, nullptr, "nb_NO.UTF-8", "no"}, {nullptr, nullptr, "nn_NO", "no"},
        {nullptr, nullptr, "PT_BR", "pt"},       {nullptr, nullptr, "it", "it"},
        {nullptr, nullptr, "sr@latin", "sr"},    {"C", nullptr, "de_DE", "en"},
        {nullptr, nullptr, "C.UTF-8", "en"},     {nullptr, nullptr, "POSIX", "en"},
    };
    for (const LocaleCase& c : cases) {
        // A std::string must not be built from a null pointer, so the trace spells out "null".
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "null") + " / " + (c.lcMessages ? c.lcMessages : "null") + " / " +
                     (c.lang ? c.lang : "null"));
        EXPECT_EQ(languageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected);
    }
}

TEST(WebAddressTest, OnlyWholeHttpAndHttpsAddresses) {
    // The scheme is compared whole and without regard to case, and something must follow it. A
    // blank or control character anywhere refuses the address, even as its last character.
    const std::pair<const char*, bool> cases[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=1&r=2#top", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"http://", false},
        {"https://", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"httpx://example.com", false},
        {"", false},
        {" http://example.com", false},
        {"http://exa mple.com", false},
        {"http://example.com\n--flag", false},
        {"https://example.com\t", false},
        {"https://example.com\x7f", false},
    };
    for (const auto& [url, expected] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(isWebAddress(url), expected);
    }
}

// Opening addresses goes through the platform only for web addresses.
class UrlApp : public Application {
public:
    // No set-up is needed, as the test only wants an application that has launched.
    bool applicationDidFinishLaunching() override { return true; }
};

TEST(WebAddressTest, ApplicationOpensOnlyWebAddresses) {
    HeadlessDriver driver;
    UrlApp app;
    ASSERT_TRUE(driver.launch(app));
    EXPECT_FALSE(app.openURL("file:///etc/passwd"));
    // A refused address must not reach the driver at all, so nothing has been recorded yet.
    EXPECT_EQ(driver.getLastOpenedURL(), "");
    EXPECT_TRUE(app.openURL("https://example.com"));
    EXPECT_EQ(driver.getLastOpenedURL(), "https://example.com");
    EXPECT_EQ(app.getCurrentLanguageCode(), "en");
}

}  // namespace
