/*
 * Stores a large word list as a compact graph in which words share their beginnings and endings,
 * and looks words up by walking it letter by letter. encode maps characters to small letter
 * indexes, sorts the words, lets AutomatonBuilder merge equal branches and writes the result as a
 * flat table of 32-bit edges. load reads such a file and passes it to decode, which checks it once
 * in full. The lookups depend on those checks: step indexes the edge table without testing bounds.
 * A change to the layout has to be made in encode, decode and step together.
 */
#include "data/WWordSet.h"

#include "engine/FileUtils.h"
#include "engine/Utf8.h"

#include <algorithm>
#include <unordered_map>

namespace {

// An edge is one 32-bit value: bits 0 to 5 the letter index, bit 6 set when a word ends here, bit
// 7 set on the last edge of its node, and from bit 8 the index of the target node's first edge.
// Letter 3, word end, last edge, target 5 gives 3 + 64 + 128 + 1280 = 1475.
constexpr std::uint32_t kLetterMask = 0x3f;
constexpr std::uint32_t kWordEnds = 1u << 6;
constexpr std::uint32_t kLastEdge = 1u << 7;
constexpr int kTargetShift = 8;

// Put together from single bytes, so the file reads as little-endian on any machine and p needs no
// alignment.
std::uint16_t readU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t readU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// FNV-1a taken a 32-bit word at a time, four times faster than byte by byte on a large set.
std::uint32_t checksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4) hash = (hash ^ readU32(data + i)) * 16777619u;
    // One to three bytes left over are padded with zeros to a full word; 6 bytes are hashed as two
    // words, the second holding two bytes and two zeros.
    if (i < size) {
        std::uint8_t last[4] = {0, 0, 0, 0};
        for (std::size_t k = 0; i + k < size; ++k) last[k] = data[i + k];
        hash = (hash ^ readU32(last)) * 16777619u;
    }
    return hash;
}

void writeU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void writeU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}

using Letters = std::basic_string<std::uint8_t>;

// Builds the minimal automaton of words given in sorted order, folding each finished branch into an equal
// node met before (the incremental construction for sorted input of Daciuk, Mihov, Watson and Watson).
class AutomatonBuilder {
public:
    // Edges are in ascending letter order because the words arrive sorted; the newest edge is at
    // the back, where fold expects it.
    struct Node {
        bool final = false;
        std::vector<std::pair<std::uint8_t, std::uint32_t>> edges;
    };

    // Keeps the path of the previous word open and branches off where the new word differs. After
    // "car", adding "cat" shares two letters: the node behind "r" is folded, then a new node for
    // "t" is hung on the node of "ca". Words must come in ascending order, since a folded node may
    // be shared and must not gain edges.
    void add(const Letters& word) {
        std::size_t common = 0;
        while (common < word.size() && common < mPrevious.size() && word[common] == mPrevious[common]) ++common;
        fold(common);
        for (std::size_t i = common; i < word.size(); ++i) {
            // Fetched before mNodes is indexed, because newNode may grow the vector and move its
            // nodes.
            const std::uint32_t node = newNode();
            mNodes[mPath.back()].edges.emplace_back(word[i], node);
            mPath.push_back(node);
        }
        mNodes[mPath.back()].final = true;
        mPrevious = word;
    }

    // Folds the last word's path down to the root, which stays node 0. The reference lives as long
    // as the builder, and freed nodes remain in the list as empty entries that no edge leads to.
    const std::vector<Node>& finish() {
        fold(0);
        return mNodes;
    }

private:
    std::uint32_t newNode() {
        if (!mFree.empty()) {
            // Freed nodes were reset by fold, so a reused one is as empty as a new one.
            const std::uint32_t node = mFree.back();
            mFree.pop_back();
            return node;
        }
        mNodes.emplace_back();
        return static_cast<std::uint32_t>(mNodes.size() - 1);
    }

    // Two nodes are equal when their final flags, letters and targets agree. Comparing target
    // numbers is enough because the children were folded first, so equal subtrees already have one
    // number. Each edge takes a fixed number of bytes, which keeps different edge lists from
    // giving the same key.
    static std::string key(const Node& node) {
        std::string k(1, node.final ? '\1' : '\0');
        for (const auto& [letter, target] : node.edges) {
            k.push_back(static_cast<char>(letter));
            k.append(reinterpret_cast<const char*>(&target), sizeof target);
        }
        return k;
    }

    // Replaces every node of the previous word's path below depth by its registered equal, deepest first.
    void fold(std::size_t depth) {
        // mPath also holds the root, so its size less one is the number of letters still open.
        while (mPath.size() - 1 > depth) {
            const std::uint32_t child = mPath.back();
            mPath.pop_back();
            const auto [known, fresh] = mRegistry.emplace(key(mNodes[child]), child);
            if (fresh) continue;
            // The child lies on the newest path, so its parent's last edge is the one that leads
            // to it and can be turned to the equal node.
            mNodes[mPath.back()].edges.back().second = known->second;
            mNodes[child] = Node{};
            mFree.push_back(child);
        }
    }

    std::vector<Node> mNodes{Node{}};  // 0 is the root
    std::vector<std::uint32_t> mFree;
    // Finished nodes by key; these are final and may have several parents.
    std::unordered_map<std::string, std::uint32_t> mRegistry;
    // The root followed by one node for each letter of mPrevious that is still open.
    std::vector<std::uint32_t> mPath{0};
    Letters mPrevious;
};

}  // namespace

// Returns the bytes of a word set file, or nothing with the reason in error. Order and duplicates
// in the input do not matter, and empty words are dropped. The list is taken by value so that it
// can be released once the indexed copies exist.
std::optional<std::vector<std::uint8_t>> WWordSet::encode(std::vector<std::u16string> words, std::string* error) {
    auto fail = [&](const std::string& message) -> std::optional<std::vector<std::uint8_t>> {
        if (error) *error = message;
        return std::nullopt;
    };
    // One flag per possible code unit; reading them in order gives the letters sorted and without
    // duplicates, as the binary search below requires.
    std::vector<bool> used(0x10000, false);
    for (const std::u16string& word : words) {
        for (const char16_t c : word) used[c] = true;
    }
    if (used[0]) return fail("a word holds a zero code unit");
    std::vector<char16_t> letters;
    for (std::size_t c = 1; c < used.size(); ++c) {
        if (used[c]) letters.push_back(static_cast<char16_t>(c));
    }
    if (letters.size() > kMaxLetters) {
        return fail(std::to_string(letters.size()) + " letters, more than the " + std::to_string(kMaxLetters) +
                    " a word set can name");
    }

    std::vector<Letters> indexed;
    indexed.reserve(words.size());
    for (const std::u16string& word : words) {
        if (word.empty()) continue;
        Letters l;
        for (const char16_t c : word) {
            // Every character was collected above, so the search lands exactly on it and the
            // distance is its letter index.
            l.push_back(
                static_cast<std::uint8_t>(std::lower_bound(letters.begin(), letters.end(), c) - letters.begin()));
        }
        indexed.push_back(std::move(l));
    }
    words.clear();
    // The builder needs ascending input, and removing duplicates makes the stored word count the
    // number of different words.
    std::sort(indexed.begin(), indexed.end());
    indexed.erase(std::unique(indexed.begin(), indexed.end()), indexed.end());

    AutomatonBuilder builder;
    for (const Letters& word : indexed) builder.add(word);
    const std::vector<AutomatonBuilder::Node>& nodes = builder.finish();

    // Lay the nodes out breadth first; the root's edges come first.
    constexpr std::uint32_t kUnplaced = ~0u;
    // For each node, the index of its first edge in the table. If the root has 2 edges and its
    // first child 3, that child starts at 2 and the next one placed at 5.
    std::vector<std::uint32_t> position(nodes.size(), kUnplaced);
    std::vector<std::uint32_t> order{0};
    position[0] = 0;
    std::uint64_t edgeCount = nodes[0].edges.size();
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (const auto& [letter, child] : nodes[order[i]].edges) {
            // Nodes without edges take no space and are written as target 0. That value is free
            // because 0 is the root's position and no edge leads back to the root. A node with
            // several parents is placed at the first meeting only.
            if (nodes[child].edges.empty() || position[child] != kUnplaced) continue;
            position[child] = static_cast<std::uint32_t>(edgeCount);
            edgeCount += nodes[child].edges.size();
            order.push_back(child);
            if (edgeCount >= kMaxEdges) return fail("the words need more than " + std::to_string(kMaxEdges) + " edges");
        }
    }

    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    writeU16(out, kVersion);
    writeU16(out, static_cast<std::uint16_t>(letters.size()));
    writeU32(out, static_cast<std::uint32_t>(indexed.size()));
    writeU32(out, static_cast<std::uint32_t>(edgeCount));
    writeU32(out, 0);  // the checksum, once the rest is written
    for (const char16_t c : letters) writeU16(out, static_cast<std::uint16_t>(c));
    // Has to follow the order in which the positions were given out, or the targets would point at
    // other nodes' edges.
    for (const std::uint32_t node : order) {
        const auto& edges = nodes[node].edges;
        for (std::size_t e = 0; e < edges.size(); ++e) {
            const AutomatonBuilder::Node& child = nodes[edges[e].second];
            std::uint32_t word = edges[e].first;
            if (child.final) word |= kWordEnds;
            if (e + 1 == edges.size()) word |= kLastEdge;
            if (!child.edges.empty()) word |= position[edges[e].second] << kTargetShift;
            writeU32(out, word);
        }
    }
    // Covers the letter table and the edges, and can only be computed once both are written.
    const std::uint32_t sum = checksum(out.data() + kHeaderSize, out.size() - kHeaderSize);
    // The field sits at 16, after 4 bytes of magic, 2 of version, 2 of letter count, 4 of word
    // count and 4 of edge count.
    for (int i = 0; i < 4; ++i)
        out[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((sum >> (8 * i)) & 0xff);
    return out;
}

// Checks the header, then the exact size, then the checksum, and only then the contents, so each
// read stays inside data. On failure nothing is returned and error names the byte offset.
std::optional<WWordSet> WWordSet::decode(const std::uint8_t* data, std::size_t size, std::string* error) {
    auto fail = [&](std::size_t offset, const std::string& message) -> std::optional<WWordSet> {
        if (error) *error = "offset " + std::to_string(offset) + ": " + message;
        return std::nullopt;
    };
    if (size == 0) return fail(0, "the file is empty");
    if (size < kHeaderSize) {
        return fail(size, "the file ends inside its " + std::to_string(kHeaderSize) + "-byte header");
    }
    if (!std::equal(kMagic, kMagic + 4, data)) return fail(0, "not a word set (it does not start with \"OWRD\")");
    const std::uint16_t version = readU16(data + 4);
    if (version != kVersion) {
        return fail(4,
                    "version " + std::to_string(version) + ", but this game reads version " + std::to_string(kVersion));
    }
    const std::uint16_t letterCount = readU16(data + 6);
    if (letterCount > kMaxLetters) {
        return fail(6, "letter count " + std::to_string(letterCount) + " is more than " + std::to_string(kMaxLetters));
    }
    const std::uint32_t wordCount = readU32(data + 8);
    const std::uint32_t edgeCount = readU32(data + 12);
    // Checked before the count goes into the size calculation and the allocation below.
    if (edgeCount >= kMaxEdges) return fail(12, "edge count " + std::to_string(edgeCount) + " is too large");
    const std::size_t edgesAt = kHeaderSize + 2u * letterCount;
    // With 26 letters and 1000 edges, 20 header bytes, 52 letter bytes and 4000 edge bytes make
    // 4072.
    const std::size_t expected = edgesAt + 4u * static_cast<std::size_t>(edgeCount);
    if (size < expected) {
        return fail(size, "the file ends early: its header asks for " + std::to_string(expected) + " bytes");
    }
    if (size > expected) return fail(expected, std::to_string(size - expected) + " bytes after the last edge");
    if (edgeCount == 0 && wordCount != 0) return fail(8, std::to_string(wordCount) + " words but no edges");
    if (checksum(data + kHeaderSize, size - kHeaderSize) != readU32(data + 16)) {
        return fail(16, "the checksum does not match the contents: the file is damaged");
    }

    WWordSet set;
    set.mWordCount = wordCount;
    for (std::size_t i = 0; i < letterCount; ++i) {
        const char16_t c = static_cast<char16_t>(readU16(data + kHeaderSize + 2 * i));
        if (c == 0 || std::find(set.mLetters.begin(), set.mLetters.end(), c) != set.mLetters.end()) {
            return fail(kHeaderSize + 2 * i, "letter " + std::to_string(i) + " is zero or named twice");
        }
        set.mLetters.push_back(c);
        // Stored one higher, so that 0 can stand for a character that is not a letter of this set;
        // letterIndex takes the one off again.
        if (c < set.mFastIndex.size()) set.mFastIndex[c] = static_cast<std::uint8_t>(i + 1);
    }
    set.mEdges.resize(edgeCount);
    for (std::size_t i = 0; i < edgeCount; ++i) {
        const std::uint32_t edge = readU32(data + edgesAt + 4 * i);
        if ((edge & kLetterMask) >= letterCount)
            return fail(edgesAt + 4 * i, "edge " + std::to_string(i) + " names no letter");
        // Target 0 passes as well, as the mark for a node without further edges.
        if ((edge >> kTargetShift) >= edgeCount) {
            return fail(edgesAt + 4 * i, "edge " + std::to_string(i) + " leads past the last edge");
        }
        set.mEdges[i] = edge;
    }
    // Every run of edges then ends inside the table, wherever it starts.
    if (edgeCount > 0 && (set.mEdges.back() & kLastEdge) == 0) {
        return fail(edgesAt + 4 * (edgeCount - 1u), "the last edge does not close its node");
    }
    return set;
}

// Messages start with the path as given, followed by the read error or decode's reason. The set
// copies what it needs, so the file text can go when this returns.
std::optional<WWordSet> WWordSet::load(const std::string& path, std::string* error) {
    const engine::FileUtils& files = engine::FileUtils::instance();
    const std::string full = files.fullPathForFilename(path);
    // The largest file the format can describe.
    constexpr std::size_t kLimit = kHeaderSize + 2 * kMaxLetters + 4 * static_cast<std::size_t>(kMaxEdges);
    const engine::FileUtils::ReadResult read =
        full.empty() ? engine::FileUtils::ReadResult{} : files.readFile(full, kLimit);
    if (read.status != engine::FileUtils::ReadResult::Ok) {
        if (error)
            *error = path + ": " + (read.status == engine::FileUtils::ReadResult::Missing ? "missing" : read.error);
        return std::nullopt;
    }
    std::string reason;
    auto set = decode(reinterpret_cast<const std::uint8_t*>(read.text.data()), read.text.size(), &reason);
    if (!set && error) *error = path + ": " + reason;
    return set;
}

// Low characters are looked up directly and the rest by a linear search of the letters. A code
// point past U+FFFF equals no 16-bit letter and gives -1.
int WWordSet::letterIndex(char32_t c) const {
    if (c < mFastIndex.size()) return static_cast<int>(mFastIndex[c]) - 1;
    const auto found = std::find(mLetters.begin(), mLetters.end(), c);
    return found == mLetters.end() ? -1 : static_cast<int>(found - mLetters.begin());
}

// Scans one node's edges, from position up to the edge marked last, for the letter. On a match
// position moves to the target node and wordEnds tells whether a word may stop there; on a miss
// both keep their values. The edge table must not be empty.
bool WWordSet::step(std::uint32_t& position, int letter, bool& wordEnds) const {
    for (std::uint32_t i = position;; ++i) {
        const std::uint32_t edge = mEdges[i];
        if (static_cast<int>(edge & kLetterMask) == letter) {
            wordEnds = (edge & kWordEnds) != 0;
            position = edge >> kTargetShift;
            return true;
        }
        if (edge & kLastEdge) return false;
    }
}

// Follows one edge per character. Invalid UTF-8, an unknown letter or a missing edge means that
// the word is not in the set; each round uses up input, so the walk ends whatever the edges say.
bool WWordSet::contains(std::string_view utf8) const {
    if (mEdges.empty() || utf8.empty()) return false;
    std::uint32_t position = 0;
    bool wordEnds = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const engine::utf8::Unit unit = engine::utf8::decodeAt(utf8, i);
        if (!unit.valid) return false;
        i += unit.length;
        const int letter = letterIndex(unit.codePoint);
        if (letter < 0 || !step(position, letter, wordEnds)) return false;
        // Target 0 means that nothing follows, yet it is also where the root's edges start.
        // Without this test the walk would begin again there, and "catdog" would pass in a set
        // with "cat" and "dog" if no longer word starts with "cat".
        if (i < utf8.size() && position == 0) return false;
    }
    // Tells about the last edge taken, so the mere beginning of a word, such as "ca" of "cat", is
    // refused unless it is a word itself.
    return wordEnds;
}

// The same walk with one UTF-16 unit per letter, which is how encode splits words, so nothing
// needs decoding first.
bool WWordSet::contains(std::u16string_view word) const {
    if (mEdges.empty() || word.empty()) return false;
    std::uint32_t position = 0;
    bool wordEnds = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const int letter = letterIndex(word[i]);
        if (letter < 0 || !step(position, letter, wordEnds)) return false;
        if (i + 1 < word.size() && position == 0) return false;
    }
    return wordEnds;
}
