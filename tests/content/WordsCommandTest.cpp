// orvello-words: the game's judgement of typed words, through the real game and the built word sets.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Result {
    // Stays -1 unless the command exits normally, so it can't be mistaken for a real exit status.
    int status = -1;
    std::string out, err;
};

// Passes input and both output streams through files in a directory named after the process id.
// Calls in one process share that directory, so they must run one after another. The shell sees
// args unquoted and splits them into separate arguments.
Result runWords(const std::string& args, const std::string& input) {
    const fs::path dir = fs::temp_directory_path() / ("orvello-words-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the input is flushed before the
    // command opens it.
    std::ofstream(dir / "in") << input;
    const std::string command = std::string(ORVELLO_TOOL_LAUNCHER) + " '" + ORVELLO_WORDS_TOOL + "' " + args + " < '" +
                                (dir / "in").string() + "' > '" + (dir / "out").string() + "' 2> '" +
                                (dir / "err").string() + "'";
    Result result;
    const int status = std::system(command.c_str());
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto read = [](const fs::path& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    result.out = read(dir / "out");
    result.err = read(dir / "err");
    // Both outputs are already in memory here; with an error code, a failed removal doesn't throw
    // and the result still comes back.
    std::error_code error;
    fs::remove_all(dir, error);
    return result;
}

TEST(WordsCommand, JudgesTypedWordsAsTheGameWould) {
    const struct {
        const char* lang;
        const char* input;
        const char* output;
    } cases[] = {
        // Any case, blank lines skipped, spaces around a word dropped; a letter the language has no tile for is no.
        {"en", "ten\nTEN\n\n  Sub \nnte\ncafé\nstraße\nParis\n",
         "ten yes\nTEN yes\nSub yes\nnte no\ncafé yes\nstraße no\nParis no\n"},
        {"fr", "été\nETE\nforêt\ntse\n", "été yes\nETE yes\nforêt yes\ntse no\n"},
        {"es", "AÑO\naño\nñao\n", "AÑO yes\naño yes\nñao no\n"},
        {"de", "Straße\nSTRASSE\nbär\nberlin\n", "Straße yes\nSTRASSE yes\nbär yes\nberlin no\n"},
        {"ru", "Ёлка\nелка\nмосква\n", "Ёлка yes\nелка yes\nмосква no\n"},
    };
    for (const auto& c : cases) {
        const Result result = runWords(std::string("--lang ") + c.lang, c.input);
        EXPECT_EQ(result.status, 0) << c.lang << ": " << result.err;
        // The whole output must match, including order and the spelling as typed: the eight
        // English input lines give seven answers, since the blank one gives none.
        EXPECT_EQ(result.out, c.output) << c.lang;
        EXPECT_EQ(result.err.find("words:"), std::string::npos) << c.lang << ": " << result.err;
    }
    // English is the default.
    EXPECT_EQ(runWords("", "act\n").out, "act yes\n");
}

TEST(WordsCommand, AnUnknownLanguageIsRefused) {
    const Result result = runWords("--lang xx", "ten\n");
    EXPECT_EQ(result.status, 2);
    // The input holds a valid English word, so empty output shows that nothing was judged under a
    // fallback language.
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("unknown language \"xx\""), std::string::npos) << result.err;
    // Matched as one string, so adding a language in the middle or reordering the list breaks this
    // check.
    EXPECT_NE(result.err.find("en ru it fr de sv pt no es"), std::string::npos) << result.err;
}

}  // namespace
