// Two ways into the word set. Odd first byte: the rest is a word set file whose checksum is made right,
// so the fuzzer reaches the structure behind it; it must be refused, or looked up in without reading
// out of bounds. Even first byte: the rest is words (split at zero bytes, over eight letters), which must come
// back out of their encoded set exactly, and no other word may.
#include "data/WWordSet.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

std::uint32_t readU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The checksum as the file format describes it.
void reseal(std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> rest(bytes.begin() + WWordSet::kHeaderSize, bytes.end());
    rest.resize((rest.size() + 3) / 4 * 4, 0);
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < rest.size(); i += 4) hash = (hash ^ readU32(rest.data() + i)) * 16777619u;
    for (int i = 0; i < 4; ++i) bytes[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(hash >> (8 * i));
}

void tryFile(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.size() >= WWordSet::kHeaderSize) reseal(bytes);
    const auto set = WWordSet::decode(bytes.data(), bytes.size());
    if (!set || bytes.size() < WWordSet::kHeaderSize) return;
    // Every word of up to four of the set's letters, shortest first, within a bound: the walk reaches
    // every node near the root, the last ones included.
    const std::size_t letters = bytes[6];
    std::vector<std::u16string> layer{u""};
    std::size_t probes = 0;
    for (int length = 1; length <= 4 && probes < 5000; ++length) {
        std::vector<std::u16string> next;
        for (const std::u16string& start : layer) {
            for (std::size_t l = 0; l < letters && probes < 5000; ++l, ++probes) {
                const std::size_t at = WWordSet::kHeaderSize + 2 * l;
                const std::u16string word = start + static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
                set->contains(std::u16string_view(word));
                next.push_back(word);
            }
        }
        layer = std::move(next);
    }
}

void tryWords(const std::uint8_t* data, std::size_t size) {
    size = std::min<std::size_t>(size, 4096);  // many words say no more than a few hundred, and cost more
    std::set<std::u16string> words;
    std::u16string word;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == 0) {
            if (!word.empty()) words.insert(word);
            word.clear();
        } else {
            word.push_back(static_cast<char16_t>(u'A' + data[i] % 8));
        }
    }
    const auto bytes = WWordSet::encode({words.begin(), words.end()});
    if (!bytes) __builtin_trap();
    const auto set = WWordSet::decode(bytes->data(), bytes->size());
    if (!set || set->wordCount() != words.size()) __builtin_trap();
    for (const std::u16string& w : words) {
        if (!set->contains(std::u16string_view(w))) __builtin_trap();
        // One letter more, one less: in the set exactly when the reference holds them.
        for (const std::u16string& other : {w + u"A", w.substr(0, w.size() - 1), u"H" + w}) {
            if (set->contains(std::u16string_view(other)) != (words.count(other) == 1)) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] & 1) {
        tryFile(data + 1, size - 1);
    } else {
        tryWords(data + 1, size - 1);
    }
    return 0;
}
