#include "engine/FreeTypeFonts.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

struct FreeTypeFonts::Face {
    std::vector<std::uint8_t> data;  // FreeType reads from it for the life of the face
    FT_Face face = nullptr;
    std::string path;
    // A file cut short opens (its tables of contents come first) and then draws nothing: said once.
    bool toldBroken = false;
    // Hinted advances in whole pixels by pixel size and glyph: measuring loads each glyph once per size.
    std::unordered_map<std::uint64_t, int> advances;
    // Drawn glyphs by pixel size and glyph, so that hinting runs once per glyph and size; let go of as a
    // whole when it grows past a budget.
    struct Drawn {
        std::vector<std::uint8_t> coverage;  // rows × width, top row first
        int width = 0, rows = 0, left = 0, top = 0, advance = 0;
        bool ok = false;
    };
    std::unordered_map<std::uint64_t, Drawn> drawn;
    std::size_t drawnBytes = 0;
    const Drawn& glyph(unsigned size, FT_UInt index) {
        const std::uint64_t key = (static_cast<std::uint64_t>(size) << 32) | index;
        auto it = drawn.find(key);
        if (it != drawn.end()) return it->second;
        constexpr std::size_t kBudget = 4u << 20;
        if (drawnBytes > kBudget) {
            drawn.clear();
            drawnBytes = 0;
        }
        Drawn d;
        const FT_Error error = FT_Load_Glyph(face, index, FT_LOAD_RENDER);
        noteGlyphError(error);
        if (error == 0) {
            const FT_GlyphSlot g = face->glyph;
            d.ok = true;
            d.width = static_cast<int>(g->bitmap.width);
            d.rows = static_cast<int>(g->bitmap.rows);
            d.left = g->bitmap_left;
            d.top = g->bitmap_top;
            d.advance = static_cast<int>(g->advance.x >> 6);
            d.coverage.resize(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.rows));
            for (int row = 0; row < d.rows; ++row) {
                const std::uint8_t* from = g->bitmap.buffer + static_cast<std::ptrdiff_t>(row) * g->bitmap.pitch;
                std::copy(from, from + d.width, d.coverage.begin() + static_cast<std::ptrdiff_t>(row) * d.width);
            }
        }
        drawnBytes += d.coverage.size() + 64;
        return drawn.emplace(key, std::move(d)).first->second;
    }
    void noteGlyphError(FT_Error error) {
        if (error == 0 || toldBroken) return;
        toldBroken = true;
        log("fonts: \"%s\" cannot draw its glyphs (FreeType error %d); the file may be damaged or cut short",
            path.c_str(), error);
    }
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

FreeTypeFonts::FreeTypeFonts() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) mLibrary = library;
}

FreeTypeFonts::~FreeTypeFonts() {
    mFaces.clear();
    if (mLibrary) FT_Done_FreeType(static_cast<FT_Library>(mLibrary));
}

namespace {

// The first table of an sfnt font (TrueType, OpenType) that reaches past the end of the file, or empty
// text. FreeType opens such a file and draws the glyphs it cannot reach as empty ones, without an error.
std::string tablePastTheEnd(const std::vector<std::uint8_t>& data) {
    const auto be = [&data](std::size_t at, int bytes) {
        std::uint64_t v = 0;
        for (int k = 0; k < bytes; ++k) v = (v << 8) | data[at + static_cast<std::size_t>(k)];
        return v;
    };
    if (data.size() < 12) return {};
    const std::uint64_t version = be(0, 4);
    if (version != 0x00010000 && version != 0x4F54544F /* OTTO */ && version != 0x74727565 /* true */) return {};
    const std::size_t tables = static_cast<std::size_t>(be(4, 2));
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = 12 + i * 16;
        if (record + 16 > data.size()) return "the table directory";
        if (be(record + 8, 4) + be(record + 12, 4) > data.size())
            return std::string(reinterpret_cast<const char*>(data.data() + record), 4);
    }
    return {};
}

}  // namespace

FreeTypeFonts::Face* FreeTypeFonts::face(const std::string& path) {
    auto it = mFaces.find(path);
    if (it != mFaces.end()) return it->second.get();
    auto loaded = std::make_unique<Face>();
    loaded->path = path;
    loaded->data = FileUtils::instance().getDataFromFile(path);
    if (loaded->data.empty() || mLibrary == nullptr ||
        FT_New_Memory_Face(static_cast<FT_Library>(mLibrary), loaded->data.data(),
                           static_cast<FT_Long>(loaded->data.size()), 0, &loaded->face) != 0) {
        log("fonts: cannot read the font \"%s\"", path.c_str());
        loaded->face = nullptr;
    } else if (const std::string table = tablePastTheEnd(loaded->data); !table.empty()) {
        // Drawn all the same: what can be reached still shows.
        loaded->toldBroken = true;
        log("fonts: \"%s\" is cut short: its table \"%s\" ends past the end of the file; its texts may draw blank",
            path.c_str(), table.c_str());
    }
    Face* result = loaded->face ? loaded.get() : nullptr;
    mFaces.emplace(path, std::move(loaded));
    return result;
}

namespace {

struct Line {
    std::u32string text;
    int width = 0;  // pixels
};

// Widths of text at the face's current size: each character's hinted advance plus the kerning after
// the one before it, in whole pixels, so the width of a line is the sum over its characters.
class Measure {
public:
    Measure(FT_Face face, std::unordered_map<std::uint64_t, int>& advances, unsigned size)
        : mFace(face), mAdvances(advances), mSize(static_cast<std::uint64_t>(size) << 32) {}
    // The first error of a glyph that could not be loaded, 0 when there was none.
    FT_Error error() const { return mError; }

    int advanceOf(char32_t c, char32_t previous) {
        const FT_UInt glyph = FT_Get_Char_Index(mFace, c);
        int kerning = 0;
        if (previous && FT_HAS_KERNING(mFace)) {
            FT_Vector delta;
            if (FT_Get_Kerning(mFace, FT_Get_Char_Index(mFace, previous), glyph, FT_KERNING_DEFAULT, &delta) == 0)
                kerning = static_cast<int>(delta.x >> 6);
        }
        auto [it, added] = mAdvances.try_emplace(mSize | glyph, 0);
        if (added) {
            const FT_Error error = FT_Load_Glyph(mFace, glyph, FT_LOAD_DEFAULT);
            if (error == 0)
                it->second = static_cast<int>(mFace->glyph->advance.x >> 6);
            else if (mError == 0)
                mError = error;
        }
        return kerning + it->second;
    }

    int widthOf(const std::u32string& text) { return widthAfter(0, 0, text); }

    // The width of `width` (ending in `last`, or empty when 0) with text appended.
    int widthAfter(int width, char32_t last, const std::u32string& text) {
        for (char32_t c : text) {
            width += advanceOf(c, last);
            last = c;
        }
        return width;
    }

private:
    FT_Face mFace;
    std::unordered_map<std::uint64_t, int>& mAdvances;
    std::uint64_t mSize;
    FT_Error mError = 0;
};

// Breaks text into lines no wider than maxWidth (0: only at line breaks), keeping no word alone on a
// paragraph's last line where the line above has two to spare; `brokeWord` tells whether a word had to be
// cut between letters. Lines grow with a running width, never measured again from their start.
std::vector<Line> breakLines(Measure& measure, const std::u32string& text, int maxWidth, bool* brokeWord = nullptr) {
    std::vector<Line> lines;
    std::u32string paragraph;
    std::vector<int> prefix;
    auto flushParagraph = [&] {
        if (maxWidth <= 0) {
            lines.push_back({paragraph, measure.widthOf(paragraph)});
            return;
        }
        Line line;
        std::u32string word;
        const std::size_t firstLine = lines.size();
        auto place = [&](const std::u32string& piece) {
            if (line.text.empty()) {
                line = {piece, measure.widthOf(piece)};
            } else {
                const int w = measure.widthAfter(measure.widthAfter(line.width, line.text.back(), U" "), U' ', piece);
                if (w <= maxWidth) {
                    line.text += U' ';
                    line.text += piece;
                    line.width = w;
                } else {
                    lines.push_back(line);
                    line = {piece, measure.widthOf(piece)};
                }
            }
            // A single word wider than the box is cut between letters, as far in as still fits.
            while (line.width > maxWidth && line.text.size() > 1) {
                if (brokeWord) *brokeWord = true;
                prefix.assign(1, 0);
                for (std::size_t k = 0; k < line.text.size(); ++k)
                    prefix.push_back(prefix.back() + measure.advanceOf(line.text[k], k ? line.text[k - 1] : 0));
                std::size_t fit = line.text.size() - 1;
                while (fit > 1 && prefix[fit] > maxWidth) --fit;
                lines.push_back({line.text.substr(0, fit), prefix[fit]});
                line.text = line.text.substr(fit);
                line.width = measure.widthOf(line.text);
            }
        };
        for (char32_t c : paragraph) {
            if (c == U' ') {
                if (!word.empty()) place(word);
                word.clear();
            } else {
                word.push_back(c);
            }
        }
        if (!word.empty()) place(word);
        // No word left alone on a paragraph's last line when the line above can spare one: "a bigger" /
        // "gift!" reads as a fault, "a" / "bigger gift!" does not. Only between whole words that fit.
        if (lines.size() > firstLine && line.text.find(U' ') == std::u32string::npos) {
            Line& above = lines.back();
            const std::size_t space = above.text.rfind(U' ');
            if (space != std::u32string::npos && above.text.find(U' ') < space) {
                const std::u32string moved = above.text.substr(space + 1) + U' ' + line.text;
                const int movedWidth = measure.widthOf(moved);
                if (movedWidth <= maxWidth) {
                    above.text.resize(space);
                    above.width = measure.widthOf(above.text);
                    line = {moved, movedWidth};
                }
            }
        }
        lines.push_back(line);
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            flushParagraph();
            paragraph.clear();
        } else {
            paragraph.push_back(c);
        }
    }
    flushParagraph();
    return lines;
}

constexpr float kMaxFontSize = 512;
constexpr int kMaxTextureSide = 4096;

// A box side in whole pixels; 0 (no box) for anything that is not a positive finite size.
int pixelsOf(float side) {
    if (!(side > 0)) return 0;
    return static_cast<int>(std::ceil(std::min(side, static_cast<float>(kMaxTextureSide))));
}

// The box's coverage kept only around its ink, with a clear texel beside it within the box, placed in
// the box: the same picture to draw and sample, in a part of the memory.
RefPtr<Texture2D> trimmed(int width, int height, const std::vector<std::uint8_t>& alpha) {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = &alpha[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            if (row[x] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) x0 = x1 = y0 = y1 = 0;  // no ink: one clear texel
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(width - 1, x1 + 1);
    y1 = std::min(height - 1, y1 + 1);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<std::uint8_t> kept(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(&alpha[static_cast<std::size_t>(y0 + y) * width + x0], w, &kept[static_cast<std::size_t>(y) * w]);
    RefPtr<Texture2D> picture = Texture2D::createWithAlpha(w, h, std::move(kept));
    if (picture) picture->setPlacement(width, height, x0, y0);
    return picture;
}

}  // namespace

RefPtr<Texture2D> FreeTypeFonts::render(const TextRequest& request) {
    Face* loaded = face(request.fontPath);
    if (loaded == nullptr) return nullptr;
    FT_Face f = loaded->face;
    const int boxW = pixelsOf(request.dimensions.width);
    const int boxH = pixelsOf(request.dimensions.height);
    const std::u32string text = utf8::decodeReplacing(request.text);
    // Sizes come from layout files: a wild one must not ask FreeType or the allocator for the impossible.
    float size = request.fontSize >= 1 ? std::min(kMaxFontSize, std::round(request.fontSize)) : 1.f;
    std::vector<Line> lines;
    int lineHeight = 0;
    for (;;) {
        if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(size)) != 0) return nullptr;
        bool broke = false;
        Measure measure(f, loaded->advances, static_cast<unsigned>(size));
        lines = breakLines(measure, text, boxW, &broke);
        loaded->noteGlyphError(measure.error());
        lineHeight = static_cast<int>(f->size->metrics.height >> 6);
        const bool tooTall = boxH > 0 && lineHeight * static_cast<int>(lines.size()) > boxH;
        if (!request.shrinkToFit || boxW <= 0 || (!broke && !tooTall) || size <= 8) break;
        size = std::max(8.f, std::floor(size * 0.94f));
    }
    const int ascent = static_cast<int>(f->size->metrics.ascender >> 6);
    int textW = 0;
    for (const Line& l : lines) textW = std::max(textW, l.width);
    const int textH = lineHeight * static_cast<int>(lines.size());
    const int width = std::clamp(boxW > 0 ? boxW : textW, 1, kMaxTextureSide);
    const int height = std::clamp(boxH > 0 ? boxH : textH, 1, kMaxTextureSide);

    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * height, 0);

    int top = 0;
    if (request.vAlign == TextVAlignment::Center) top = (height - textH) / 2;
    if (request.vAlign == TextVAlignment::Bottom) top = height - textH;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        int x = 0;
        if (request.hAlign == TextHAlignment::Center) x = (width - line.width) / 2;
        if (request.hAlign == TextHAlignment::Right) x = width - line.width;
        const int baseline = top + static_cast<int>(n) * lineHeight + ascent;
        char32_t previous = 0;
        for (char32_t c : line.text) {
            const FT_UInt glyph = FT_Get_Char_Index(f, c);
            if (previous && FT_HAS_KERNING(f)) {
                FT_Vector delta;
                if (FT_Get_Kerning(f, FT_Get_Char_Index(f, previous), glyph, FT_KERNING_DEFAULT, &delta) == 0)
                    x += static_cast<int>(delta.x >> 6);
            }
            previous = c;
            const Face::Drawn& g = loaded->glyph(static_cast<unsigned>(size), glyph);
            if (!g.ok) continue;
            for (int row = 0; row < g.rows; ++row) {
                const int py = baseline - g.top + row;
                if (py < 0 || py >= height) continue;
                for (int col = 0; col < g.width; ++col) {
                    const int px = x + g.left + col;
                    if (px < 0 || px >= width) continue;
                    std::uint8_t& a = alpha[static_cast<std::size_t>(py) * width + px];
                    a = std::max(a, g.coverage[static_cast<std::size_t>(row) * g.width + col]);
                }
            }
            x += g.advance;
        }
    }
    return trimmed(width, height, alpha);
}

}  // namespace engine
