#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every real word of one language in tile letters, read-only, for judging rows that spell words the game's
// own lists do not hold. The words are kept as a minimal acyclic automaton: words that share a start share
// its edges, and words that share an ending share the nodes that spell it, so a language's hundreds of
// thousands of inflected forms fit in a few hundred kilobytes and a lookup is one short walk.
//
// File (".words"), all numbers little-endian:
//   offset 0   4 bytes  "OWRD"
//   offset 4   u16      version (1)
//   offset 6   u16      letter count L, 0 to 63
//   offset 8   u32      word count
//   offset 12  u32      edge count E, below 2^24
//   offset 16  u32      checksum of everything from offset 20 to the end, read as u32 words (the last one
//                       filled up with zero bytes): h = 2166136261, then h = (h XOR word) × 16777619 for
//                       each word in turn (32-bit FNV-1a taken a word at a time)
//   offset 20  L × u16  the letters: UTF-16 code units (one tile each), distinct, none zero
//   then       E × u32  the edges. A node is a run of edges that ends with one marked last; the root's run
//                       starts at edge 0. Bits 0-5: the letter's index in the letter table; bit 6: a word
//                       ends with this letter; bit 7: the last edge of its node; bits 8-31: the first edge
//                       of the node this edge leads to, 0 when it leads nowhere (no edge leads to the root).
// The file holds nothing else: its size is exactly 20 + 2L + 4E.
class WWordSet {
public:
    static constexpr char kMagic[4] = {'O', 'W', 'R', 'D'};
    static constexpr std::uint16_t kVersion = 1;
    static constexpr std::size_t kHeaderSize = 20;
    static constexpr std::size_t kMaxLetters = 63;
    static constexpr std::uint32_t kMaxEdges = 1u << 24;

    // The file of a set of words in tile letters (any order; repeats count once). Empty words are dropped.
    // Nullopt, with the reason in error, when the words use more than kMaxLetters letters or the
    // automaton would need kMaxEdges edges or more.
    static std::optional<std::vector<std::uint8_t>> encode(std::vector<std::u16string> words,
                                                           std::string* error = nullptr);
    // The set, or nullopt when the bytes are not a whole word set file of a known version; error then names
    // the offset and what is wrong there.
    static std::optional<WWordSet> decode(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
    // Reads an asset through the engine's file utilities; an error starts with the path.
    static std::optional<WWordSet> load(const std::string& path, std::string* error = nullptr);

    // Whether the word (UTF-8, in tile letters) is in the set.
    bool contains(std::string_view utf8) const;
    bool contains(std::u16string_view word) const;

    std::uint32_t wordCount() const { return mWordCount; }
    // Bytes held in memory for the lookups.
    std::size_t memoryBytes() const { return mEdges.size() * sizeof(std::uint32_t) + sizeof(*this); }

private:
    WWordSet() = default;
    // The letter's index, or -1 when the language has no such tile.
    int letterIndex(char32_t c) const;
    // Follows one letter from the node whose edges start at position; false when no edge spells it.
    bool step(std::uint32_t& position, int letter, bool& wordEnds) const;

    std::vector<std::uint32_t> mEdges;
    std::vector<char16_t> mLetters;
    // Index + 1 of every letter below U+0500 (Latin and Cyrillic); others are searched in mLetters.
    std::array<std::uint8_t, 0x500> mFastIndex{};
    std::uint32_t mWordCount = 0;
};
