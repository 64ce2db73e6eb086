#include "engine/Texture2D.h"

#include "engine/Director.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace engine {

namespace {
// Refuses absurd sizes before allocating; no picture of the game comes near this.
constexpr int kMaxImageSide = 8192;
// The most pixels a picture that cannot be scaled down row by row is decoded with, whatever it is
// shown at: 16 MiB of RGBA.
constexpr std::uint64_t kMaxWholePixels = 2048u * 2048u;
}  // namespace

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    return createObject<Texture2D>(width, height, std::move(rgba));
}

Texture2D* Texture2D::createWithAlpha(int width, int height, std::vector<std::uint8_t> alpha) {
    return createObject<Texture2D>(width, height, std::move(alpha), Format::Alpha);
}

Texture2D* Texture2D::createWithPngData(const std::uint8_t* data, std::size_t size) {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    if (!decodePng(data, size, width, height, rgba)) return nullptr;
    return createWithPixels(width, height, std::move(rgba));
}

Texture2D* Texture2D::createWithImageData(const std::uint8_t* data, std::size_t size) {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // With the limit itself as maxSide nothing is reduced here: a picture with a side above 8192
    // is refused, and one within it keeps its size.
    if (!decodeImage(data, size, kMaxImageSide, width, height, rgba)) return nullptr;
    return createWithPixels(width, height, std::move(rgba));
}

bool Texture2D::init(int width, int height, std::vector<std::uint8_t> rgba) {
    return init(width, height, std::move(rgba), Format::Rgba);
}

bool Texture2D::init(int width, int height, std::vector<std::uint8_t> pixels, Format format) {
    if (width <= 0 || height <= 0) return false;
    const std::size_t bytes = format == Format::Alpha ? 1 : 4;
    // The buffer must match exactly: a 10x10 picture needs 100 bytes as Alpha and 400 as Rgba. The
    // sides are widened before multiplying so that the product is not computed in int.
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytes) return false;
    setPixels(width, height, std::move(pixels));
    // Set after setPixels, which resets the format to Rgba; the other way round an Alpha texture
    // would be taken for a four-byte one.
    mFormat = format;
    return true;
}

// Places the stored pixels inside a larger whole picture. They must lie fully within it: a texture
// 30 wide at offset 5 fits a whole width of 40, at offset 15 it would reach 45 and is refused with
// nothing changed.
bool Texture2D::setPlacement(int wholeWidth, int wholeHeight, int offsetX, int offsetY) {
    if (offsetX < 0 || offsetY < 0 || offsetX + mWidth > wholeWidth || offsetY + mHeight > wholeHeight) return false;
    mWholeWidth = wholeWidth;
    mWholeHeight = wholeHeight;
    mOffsetX = offsetX;
    mOffsetY = offsetY;
    ++mVersion;
    return true;
}

void Texture2D::setTexParameters(const Parameters& parameters) {
    mParameters = parameters;
    // The pixels stay as they are, so mVersion is not raised; the scene is marked changed instead.
    Director::getInstance()->markSceneChanged();
}

// Replaces the picture and drops any earlier placement, so the whole is again the size of the
// pixels. The buffer size is not checked here; init does that before calling, and a direct caller
// must pass width * height * 4 bytes.
void Texture2D::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    mFormat = Format::Rgba;
    mWidth = mWholeWidth = width;
    mHeight = mWholeHeight = height;
    mOffsetX = mOffsetY = 0;
    mPixels = std::move(rgba);
    ++mVersion;
}

namespace {

// A JPEG decodes at 1/2, 1/4 or 1/8 of its size almost for free: the smallest of these whose longer side
// still reaches maxSide, so that only a little is left to average.
void jpegScale(int& w, int& h, int maxSide) {
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    // Starting from full size means that the picture keeps its size when no factor below 1 still
    // reaches maxSide.
    int bestW = w, bestH = h;
    for (int i = 0; factors != nullptr && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num >= f.denom) continue;
        const int sw = TJSCALED(w, f), sh = TJSCALED(h, f);
        // For 4000x3000 and a maxSide of 900, a quarter gives 1000x750 and qualifies, while an
        // eighth gives 500x375 and falls short, so the quarter wins over the half.
        if (std::max(sw, sh) >= maxSide && std::max(sw, sh) < std::max(bestW, bestH)) {
            bestW = sw;
            bestH = sh;
        }
    }
    w = bestW;
    h = bestH;
}

bool decodeJpegAt(const std::uint8_t* data, std::size_t size, int maxSide, int& width, int& height,
                  std::vector<std::uint8_t>& rgba) {
    if (data == nullptr || size < 4) return false;
    tjhandle decoder = tjInitDecompress();
    if (decoder == nullptr) return false;
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    // The side limit is tested on the size in the header, before scaling and before the pixel
    // buffer is allocated.
    bool ok =
        tjDecompressHeader3(decoder, data, static_cast<unsigned long>(size), &w, &h, &subsampling, &colourspace) == 0 &&
        w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
    std::vector<std::uint8_t> pixels;
    if (ok) {
        // Overwrites w and h with the reduced size. The buffer below is sized from it, and
        // tjDecompress2 takes it as the size to decode to.
        jpegScale(w, h, maxSide);
        pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        ok = tjDecompress2(decoder, data, static_cast<unsigned long>(size), pixels.data(), w, 0, h, TJPF_RGBA, 0) == 0;
    }
    tjDestroy(decoder);
    if (!ok) return false;
    width = w;
    height = h;
    rgba = std::move(pixels);
    return true;
}

// Averages rows, top first, into a picture that fits maxSide a side as they come, so that a large picture
// never has to be whole in memory. Colours are weighted by their alpha, so that transparent pixels lend
// no colour to an edge. Only shrinks: each new pixel covers one or more whole old ones.
class Shrinker {
public:
    Shrinker(int width, int height, int maxSide) : mSourceWidth(width), mSourceHeight(height) {
        const int longer = std::max(width, height);
        // Scales a side by maxSide / longer, rounded to nearest. With 1000x500 and maxSide 300 the
        // result is 300x150; a height of 1 would round to 0 and is clamped up to 1. The upper
        // clamp keeps a side from growing when maxSide exceeds the longer one.
        const auto scaled = [&](int side) {
            return std::clamp(static_cast<int>((static_cast<std::int64_t>(side) * maxSide + longer / 2) / longer), 1,
                              side);
        };
        mWidth = scaled(width);
        mHeight = scaled(height);
        mOut.resize(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight) * 4);
        mSums.resize(static_cast<std::size_t>(mWidth) * 5);
        // One entry more than there are columns: the last equals the source width, so column x can
        // always read its end from x + 1. Ten pixels into three columns give 0, 3, 6, 10, thus
        // widths of 3, 3 and 4.
        for (int x = 0; x <= mWidth; ++x) mColumnStart.push_back(start(x, mSourceWidth, mWidth));
    }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

    // One row of the source picture: mSourceWidth straight-alpha RGBA pixels.
    void addRow(const std::uint8_t* row) {
        // Rows beyond the last finished output row are ignored, which keeps the write below inside
        // mOut.
        if (mOutRow >= mHeight) return;
        for (int x = 0; x < mWidth; ++x) {
            std::uint64_t* s = &mSums[static_cast<std::size_t>(x) * 5];
            for (int sx = mColumnStart[x]; sx < mColumnStart[x + 1]; ++sx) {
                const std::uint8_t* p = row + static_cast<std::size_t>(sx) * 4;
                s[0] += std::uint64_t{p[0]} * p[3];
                s[1] += std::uint64_t{p[1]} * p[3];
                s[2] += std::uint64_t{p[2]} * p[3];
                s[3] += p[3];
                s[4] += 1;
            }
        }
        // Keep summing until the source row that starts the next output row is reached. Ten rows
        // into three are written out after rows 3, 6 and 10.
        if (++mSourceRow < start(mOutRow + 1, mSourceHeight, mHeight)) return;
        for (int x = 0; x < mWidth; ++x) {
            std::uint64_t* s = &mSums[static_cast<std::size_t>(x) * 5];
            std::uint8_t* o = mOut.data() + (static_cast<std::size_t>(mOutRow) * mWidth + x) * 4;
            // Dividing by the alpha sum undoes the weighting, with half the divisor added to
            // round. An opaque red of 200 beside a fully transparent pixel gives 51000 / 255 =
            // 200, and the alpha becomes (255 + 1) / 2 = 128. A block without alpha turns black
            // instead of dividing by zero.
            for (int c = 0; c < 3; ++c) o[c] = s[3] == 0 ? 0 : static_cast<std::uint8_t>((s[c] + s[3] / 2) / s[3]);
            o[3] = static_cast<std::uint8_t>((s[3] + s[4] / 2) / s[4]);
            // The same sums serve the next output row, so they must start from zero again.
            std::fill(s, s + 5, 0);
        }
        ++mOutRow;
    }
    std::vector<std::uint8_t> take() { return std::move(mOut); }

private:
    // The first source pixel of new pixel i out of n over a side of `side`.
    static int start(int i, int side, int n) { return static_cast<int>(static_cast<std::int64_t>(i) * side / n); }

    int mSourceWidth, mSourceHeight, mWidth = 0, mHeight = 0;
    int mSourceRow = 0, mOutRow = 0;
    std::vector<int> mColumnStart;
    // Five running sums per output column: three colours times alpha, the alpha, and the pixel
    // count. A large block can exceed 32 bits, as each pixel adds up to 255 * 255 to a colour.
    std::vector<std::uint64_t> mSums;
    std::vector<std::uint8_t> mOut;
};

// The read position for libpng over bytes it does not own. offset stays at or below size, so the
// subtraction in readPngBytes cannot wrap; the bytes must outlive the decode.
struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset = 0;
};

void readPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->offset) png_error(png, "cut short");
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

// libpng requires that an error handler does not return. The jump lands at the setjmp in
// decodePngFitted, which releases the reader and reports failure; replacing both handlers also
// keeps libpng's messages off stderr.
void quietPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietPngWarning(png_structp, png_const_charp) {}

// Whole is not an error: it tells decodeImage to use decodePng instead of the row reader.
enum class Streamed { Done, Failed, Whole };

// A PNG larger than maxSide, read row by row into the shrinker: the whole picture is never in memory.
// An interlaced one sends its rows in passes, so the caller decodes it whole instead.
Streamed decodePngFitted(const std::uint8_t* data, std::size_t size, int maxSide, int& width, int& height,
                         std::vector<std::uint8_t>& rgba) {
    PngSource source{data, size};
    std::vector<std::uint8_t> row;  // before setjmp, so that a jump back passes over no destructor
    std::unique_ptr<Shrinker> shrinker;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietPngError, quietPngWarning);
    if (png == nullptr) return Streamed::Failed;
    png_infop info = png_create_info_struct(png);
    // An error raised by the libpng calls below comes back here with a nonzero value, so this one
    // branch cleans up for all of them.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Streamed::Failed;
    }
    png_set_read_fn(png, &source, readPngBytes);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    // An interlaced picture returns Whole even when it is too large; decodePng then applies the
    // same side limit itself.
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide || interlaced) {
        png_destroy_read_struct(&png, &info, nullptr);
        return interlaced ? Streamed::Whole : Streamed::Failed;
    }
    png_set_expand(png);  // palettes, small greys and transparency chunks to 8-bit channels with alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds opaque alpha where the picture has none, so that every row arrives as the four-byte
    // pixels the shrinker expects.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    // png_read_row writes as many bytes as libpng reports here, so this must agree with the buffer
    // before the first row is read.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) png_error(png, "unexpected row size");
    row.resize(static_cast<std::size_t>(w) * 4);
    shrinker = std::make_unique<Shrinker>(static_cast<int>(w), static_cast<int>(h), maxSide);
    for (png_uint_32 y = 0; y < h; ++y) {
        png_read_row(png, row.data(), nullptr);
        shrinker->addRow(row.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    width = shrinker->width();
    height = shrinker->height();
    rgba = shrinker->take();
    return Streamed::Done;
}

// The size a PNG says it has and whether it is interlaced, without decoding it; false when the bytes are
// not a PNG.
bool pngHeader(const std::uint8_t* data, std::size_t size, int& width, int& height, bool& interlaced) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The header chunk comes first: length, "IHDR", width, height, depth, colour, compression, filter,
    // interlace.
    if (data == nullptr || size < 29 || std::memcmp(data, signature, 8) != 0) return false;
    interlaced = data[28] != 0;
    const auto be32 = [&](std::size_t at) {
        return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
               (std::uint32_t{data[at + 2]} << 8) | data[at + 3];
    };
    width = static_cast<int>(std::min<std::uint32_t>(be32(16), 1u << 30));
    height = static_cast<int>(std::min<std::uint32_t>(be32(20), 1u << 30));
    return true;
}

bool isJpeg(const std::uint8_t* data, std::size_t size) {
    return data != nullptr && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

}  // namespace

bool decodeJpeg(const std::uint8_t* data, std::size_t size, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    // No reduction can happen: a factor below 1 would have to reach 8192 from a picture whose
    // sides are at most 8192.
    return decodeJpegAt(data, size, kMaxImageSide, width, height, rgba);
}

bool decodeImage(const std::uint8_t* data, std::size_t size, int maxSide, int& width, int& height,
                 std::vector<std::uint8_t>& rgba) {
    if (maxSide <= 0) return false;
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    int pngW = 0, pngH = 0;
    bool interlaced = false;
    const bool png = pngHeader(data, size, pngW, pngH, interlaced);
    // An interlaced picture sends its rows in passes, so it is decoded whole: all its pixels at once. One
    // that claims far more than it is shown at is refused before anything is allocated (a 68-byte file
    // may claim 8192 x 8192, a quarter of a gigabyte).
    const std::uint64_t shown = static_cast<std::uint64_t>(maxSide) * static_cast<std::uint64_t>(maxSide);
    if (png && interlaced &&
        static_cast<std::uint64_t>(pngW) * static_cast<std::uint64_t>(pngH) > std::max(shown, kMaxWholePixels))
        return false;
    const bool large = png && (pngW > maxSide || pngH > maxSide);
    const Streamed streamed = large ? decodePngFitted(data, size, maxSide, w, h, pixels) : Streamed::Whole;
    bool ok = streamed == Streamed::Done;
    if (isJpeg(data, size))
        ok = decodeJpegAt(data, size, maxSide, w, h, pixels);
    else if (streamed == Streamed::Whole)
        ok = decodePng(data, size, w, h, pixels);  // small enough to decode whole, or interlaced
    if (!ok) return false;
    shrinkToFit(w, h, pixels, maxSide);
    width = w;
    height = h;
    rgba = std::move(pixels);
    return true;
}

void shrinkToFit(int& width, int& height, std::vector<std::uint8_t>& rgba, int maxSide) {
    if (width <= 0 || height <= 0 || maxSide <= 0 || (width <= maxSide && height <= maxSide)) return;
    // A buffer shorter than the stated size is left untouched, since addRow would read past its
    // end.
    if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return;
    Shrinker shrinker(width, height, maxSide);
    // Each row is read from the old buffer, which is replaced only after the last row has been
    // added.
    for (int y = 0; y < height; ++y) shrinker.addRow(rgba.data() + static_cast<std::size_t>(y) * width * 4);
    width = shrinker.width();
    height = shrinker.height();
    rgba = shrinker.take();
}

bool decodePng(const std::uint8_t* data, std::size_t size, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (data == nullptr || size < 8) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    // Set after the header read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
    // which depends on it. The pixels then come out as RGBA whatever the file holds.
    image.format = PNG_FORMAT_RGBA;
    if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide || image.height > kMaxImageSide) {
        png_image_free(&image);
        return false;
    }
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba = std::move(pixels);
    return true;
}

// Returns an empty vector on failure, which writePng relies on. Bytes beyond width * height * 4
// are ignored.
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no output memory this call only works out the size needed; the second one writes the
    // data.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    const std::vector<std::uint8_t> png = encodePng(width, height, rgba);
    // Tested before the file is opened, so a failed encode leaves an existing file as it was.
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

}  // namespace engine
