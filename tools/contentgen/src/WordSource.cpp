/*
 * Turns the text of one word file into levels of words, checking each word against the language's
 * letters on the way. A single pass over the lines opens a level at each line that starts with
 * "==" and appends the words below it to the newest level. Faults do not stop the pass: each is
 * recorded in errors with its file and line, and the faulty word is left out of its level. Callers
 * must therefore look at errors before they use levels.
 */
#include "contentgen/WordSource.h"

#include <charconv>
#include <sstream>

#include "contentgen/Tiles.h"

namespace contentgen {
namespace {

// Blanks and tabs may be mixed and repeated between tokens. The test of i against start keeps
// trailing blanks from adding an empty token.
std::vector<std::string> splitSpaces(std::string_view line) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) tokens.emplace_back(line.substr(start, i - start));
    }
    return tokens;
}

std::string_view trimmed(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

}  // namespace

WordSource parseWordSource(std::string_view text, const LanguageRule& rule, const std::string& fileName) {
    WordSource source;
    int lineNo = 0;
    // Reads lineNo at the moment of the call, so code that reports another line has to change
    // lineNo first.
    auto fail = [&](const std::string& message) {
        std::ostringstream out;
        out << fileName << ':' << lineNo << ": " << message;
        source.errors.push_back(out.str());
    };
    // Faulty word lines count as lines of their level, so one fault is not reported twice.
    int levelLines = 0;
    // Runs before a new level is opened and once more after the loop, because no "==" line follows
    // the last level. The fault is reported at the level's own "==" line, not where the gap was
    // noticed.
    auto closeLevel = [&] {
        if (!source.levels.empty() && levelLines == 0) {
            const int saved = lineNo;
            lineNo = source.levels.back().line;
            fail("level has no words");
            lineNo = saved;
        }
    };

    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimmed(text.substr(pos, end - pos));
        // Without a final newline end is text.size(), so pos passes the size and the loop stops.
        // For "a\nb" pos goes 0, 2, 4.
        pos = end + 1;
        ++lineNo;

        if (line.empty() || line.front() == '#') continue;
        if (line.starts_with("==")) {
            closeLevel();
            source.levels.push_back({lineNo, {}});
            levelLines = 0;
            continue;
        }
        if (source.levels.empty()) {
            fail("word before the first \"==\" level line");
            continue;
        }

        ++levelLines;
        // The line is trimmed and not empty, so tokens[0] exists.
        const auto tokens = splitSpaces(line);
        if (tokens.size() > 3) {
            fail("more than word, decoys and pool: \"" + std::string(line) + "\"");
            continue;
        }
        SourceWord entry;
        entry.word = tokens[0];
        entry.line = lineNo;
        if (const auto foreign = firstForeignLetter(rule, entry.word)) {
            fail("\"" + entry.word + "\": \"" + *foreign + "\" is not a lower-case letter of \"" +
                 std::string(rule.code) + "\"");
            continue;
        }
        entry.tiles = toTiles(rule, entry.word).value_or("");
        if (tokens.size() >= 2) {
            const std::string& count = tokens[1];
            const auto [ptr, ec] = std::from_chars(count.data(), count.data() + count.size(), entry.decoys);
            // from_chars stops at the first character that is no digit, so "3x" reads as 3 and
            // only the ptr test refuses it.
            if (ec != std::errc{} || ptr != count.data() + count.size() || entry.decoys < 0 ||
                entry.decoys > kMaxDecoys) {
                fail("\"" + entry.word + "\": decoy count \"" + count + "\" is not 0 to " + std::to_string(kMaxDecoys));
                continue;
            }
        }
        if (tokens.size() == 3) {
            entry.pool = tokens[2];
            if (const auto foreign = firstForeignLetter(rule, entry.pool)) {
                fail("\"" + entry.word + "\": pool letter \"" + *foreign + "\" is not a lower-case letter of \"" +
                     std::string(rule.code) + "\"");
                continue;
            }
            if (entry.decoys == 0) {
                fail("\"" + entry.word + "\": a pool without decoys is never used");
                continue;
            }
            entry.poolTiles = toTiles(rule, entry.pool).value_or("");
            // Fewer pool letters than decoys would repeat the pool on the board.
            if (tileCount(entry.poolTiles) < static_cast<std::size_t>(entry.decoys)) {
                fail("\"" + entry.word + "\": pool \"" + entry.pool + "\" is shorter than its " +
                     std::to_string(entry.decoys) + " decoys");
                continue;
            }
        }
        source.levels.back().words.push_back(std::move(entry));
    }
    closeLevel();
    if (source.levels.empty() && source.errors.empty()) {
        lineNo = 0;
        fail("no levels");
    }
    return source;
}

}  // namespace contentgen
