// The PNG reader against libpng's own reading of the same files, and its bound on the work that
// a file can ask for.
#include "Engine/Render/PngReader.h"
#include "BlackPng.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

namespace {

using eng::Image;
using eng::OUTSIDE_IMAGE_LIMITS;
using eng::PngReader;

// One kind of PNG, with the colour type and bit depth as the numbers that the file header stores.
struct Format {
    int colourType;
    int depth;
    bool interlaced;
};

// Types 0 and 3 both fall through to 1: a grey value and a palette index are each a single sample.
int channelsOf(int colourType) {
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

// The pattern's sample of channel `c` at column x, row y, spread over the whole range at 16 bits.
int patternSample(uint32_t x, uint32_t y, int c, int depth) {
    // Column 1, row 2, channel 1 gives 37 + 22 + 101 + 2 = 162, which is 162 at depth 8 and 162 %
    // 4 = 2 at depth 2. At 16 bits the factor 997 carries such small sums into the high byte, here
    // 161514 % 65536 = 30442.
    const uint32_t v = (x * 37 + y * 11 + uint32_t(c) * 101 + x * y) * (depth == 16 ? 997 : 1);
    return int(v % (1u << depth));
}

// The packed rows of a picture whose samples follow a fixed pattern, each row filtered with the
// next of the five filters, as the file stores them (pass by pass when interlaced).
std::string filteredRows(uint32_t width, uint32_t height, const Format& f) {
    // First column and row of each interlace pass, and below them the distance to the next one.
    static const uint32_t X[7] = {0, 4, 0, 2, 0, 1, 0}, Y[7] = {0, 0, 4, 0, 2, 0, 1};
    static const uint32_t DX[7] = {8, 8, 4, 4, 2, 2, 1}, DY[7] = {8, 8, 8, 4, 4, 2, 2};
    const int channels = channelsOf(f.colourType);
    // Filters look back by whole bytes: 6 for 16-bit RGB, and 1 where several pixels share a byte.
    const size_t bpp = std::max<size_t>(1, size_t(channels * f.depth / 8));
    std::string out;
    // Runs on from pass to pass instead of starting again, so that short passes do not all use
    // filter 0.
    int filter = 0;
    for (int pass = 0; pass < (f.interlaced ? 7 : 1); ++pass) {
        const uint32_t x0 = f.interlaced ? X[pass] : 0, y0 = f.interlaced ? Y[pass] : 0;
        const uint32_t dx = f.interlaced ? DX[pass] : 1, dy = f.interlaced ? DY[pass] : 1;
        // An empty pass stores nothing, not even filter bytes. The skip also keeps the unsigned
        // `width - x0` below from wrapping; at width 1, a pass that starts in column 4 would do
        // so.
        if (x0 >= width || y0 >= height) continue;
        // Rounded up: 13 columns taken 8 apart are columns 0 and 8, so (13 + 7) / 8 = 2.
        const uint32_t pw = (width - x0 + dx - 1) / dx;
        const size_t rowBytes = (size_t(pw) * channels * f.depth + 7) / 8;
        // Each pass is filtered as a picture of its own, with zeros as the row above its first.
        std::vector<uint8_t> previous(rowBytes, 0);
        for (uint32_t y = y0; y < height; y += dy) {
            std::vector<uint8_t> raw(rowBytes, 0);
            for (uint32_t i = 0; i < pw; ++i) {
                const uint32_t x = x0 + i * dx;
                for (int c = 0; c < channels; ++c) {
                    const int v = patternSample(x, y, c, f.depth);
                    const size_t bit = (size_t(i) * channels + size_t(c)) * size_t(f.depth);
                    if (f.depth == 16) {
                        raw[bit / 8] = uint8_t(v >> 8);
                        raw[bit / 8 + 1] = uint8_t(v);
                    } else {
                        // The leftmost sample takes the high bits. At depth 2 the second sample
                        // has bit = 2 and is shifted by 8 - 2 - 2 = 4; at depth 8 the shift is 0.
                        raw[bit / 8] = uint8_t(raw[bit / 8] | v << (8 - f.depth - int(bit % 8)));
                    }
                }
            }
            out += char(filter);
            for (size_t i = 0; i < rowBytes; ++i) {
                // The bytes to the left, above, and above to the left. All are unfiltered values,
                // which is what a reader has at hand when it undoes the filter.
                const int a = i >= bpp ? raw[i - bpp] : 0, b = previous[i], c = i >= bpp ? previous[i - bpp] : 0;
                int predicted = 0;
                if (filter == 1) predicted = a;
                if (filter == 2) predicted = b;
                if (filter == 3) predicted = (a + b) / 2;
                if (filter == 4) {
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    // The order of the tests settles ties as the format demands: left, then above,
                    // then the corner. With a = 10, b = 20, c = 15 the estimate is 15 and the
                    // corner wins.
                    predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                }
                // Differences wrap modulo 256: 3 less a prediction of 5 is stored as 254.
                out += char(uint8_t(raw[i] - predicted));
            }
            previous = raw;
            filter = (filter + 1) % 5;
        }
    }
    return out;
}

// Gives a whole zlib stream: a 2-byte header, the deflated data and a 4-byte checksum, which the
// tests below cut at known places. `size` goes in as the room available and comes back as the
// length used, hence the final resize.
std::string deflated(const std::string& data) {
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              uLong(data.size()), 9);
    out.resize(size);
    return out;
}

// The 13 data bytes of the header chunk. The two zeros, for compression and filter method, need
// the explicit length, because a bare literal would end at its first zero.
std::string header(uint32_t width, uint32_t height, const Format& f) {
    std::string h;
    testing_png::appendBig32(h, width);
    testing_png::appendBig32(h, height);
    h += char(f.depth);
    h += char(f.colourType);
    h += std::string("\0\0", 2);
    h += char(f.interlaced ? 1 : 0);
    return h;
}

// A PNG file of the pattern above, its compressed rows `idat` (split into two chunks).
std::string pngFile(uint32_t width, uint32_t height, const Format& f, const std::string& idat) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    testing_png::appendChunk(png, "IHDR", header(width, height, f));
    if (f.colourType == 3) {
        std::string palette, alpha;
        // One entry for each index that the depth can express, so no sample points past the
        // palette. The values wrap at 256 in the larger palettes.
        for (int i = 0; i < (1 << f.depth); ++i) {
            palette += char(i * 7);
            palette += char(255 - i);
            palette += char(i * 3);
            alpha += char(255 - i * 5);
        }
        testing_png::appendChunk(png, "PLTE", palette);
        // Alpha for only the first half of the entries; the others have to come out opaque.
        testing_png::appendChunk(png, "tRNS", alpha.substr(0, alpha.size() / 2));
    } else if (f.colourType == 0) {
        testing_png::appendChunk(png, "tRNS", f.depth == 16 ? std::string(2, '\0') : std::string("\0\x01", 2));
    } else if (f.colourType == 2) {
        testing_png::appendChunk(png, "tRNS", std::string("\0\x01\0\x01\0\x01", 6));
    }
    // The cut falls at an arbitrary byte of the stream, so a reader must carry its inflate state
    // from one chunk to the next.
    testing_png::appendChunk(png, "IDAT", idat.substr(0, idat.size() / 2));
    testing_png::appendChunk(png, "IDAT", idat.substr(idat.size() / 2));
    testing_png::appendChunk(png, "IEND", "");
    return png;
}

// Points into the string without copying, so the string must outlive the pointer and stay
// unchanged.
const uint8_t* bytesOf(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

Image libpngReading(const std::string& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Image out;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return out;
    // Set before the buffer is sized, because `PNG_IMAGE_SIZE` depends on the format.
    image.format = PNG_FORMAT_RGBA;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        // Filled in only after a successful read, so the caller's check of the width catches a
        // refused fixture.
        out.width = int(image.width);
        out.height = int(image.height);
    }
    png_image_free(&image);
    return out;
}

// The RGBA8 pixels of the 16-bit pattern, each sample the nearest 8-bit one, the transparent
// values of the fixture's transparency chunks clear.
Image nearest8Bit(uint32_t width, uint32_t height, const Format& f) {
    Image out = Image::filled(int(width), int(height), {0, 0, 0, 255});
    const int channels = channelsOf(f.colourType);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            int s[4];
            for (int c = 0; c < channels; ++c)
                s[c] = patternSample(x, y, c, 16);
            // Adding half the divisor rounds to nearest: 128 gives 65407 / 65535 = 0 and 129 gives
            // 65662 / 65535 = 1. Keeping just the high byte would turn 129 into 0.
            auto to8 = [](int v) { return uint8_t((v * 255 + 32767) / 65535); };
            uint8_t* p = &out.pixels[(size_t(y) * width + x) * 4];
            const bool grey = f.colourType == 0 || f.colourType == 4;
            for (int c = 0; c < 3; ++c)
                p[c] = to8(s[grey ? 0 : c]);
            if (f.colourType == 4 || f.colourType == 6) p[3] = to8(s[channels - 1]);
            // Compared at 16 bits, before the reduction: a sample of 100 also becomes 0 at 8 bits
            // but stays opaque.
            if (f.colourType == 0 && s[0] == 0) p[3] = 0; // the grey fixture's transparent value at 16 bits
            if (f.colourType == 2 && s[0] == 1 && s[1] == 1 && s[2] == 1) p[3] = 0;
        }
    return out;
}

TEST(PngReader, EveryColourTypeDepthAndInterlaceReadsAsLibpngReadsIt) {
    const std::vector<Format> formats = {
        {0, 1, false},  {0, 2, true},  {0, 4, false}, {0, 8, true},   {0, 16, false}, {2, 8, false},
        {2, 16, true},  {3, 1, false}, {3, 2, false}, {3, 4, true},   {3, 8, false},  {4, 8, true},
        {4, 16, false}, {6, 8, false}, {6, 8, true},  {6, 16, false},
    };
    for (const Format& f : formats) {
        // 13 columns leave a partly filled last byte at low depths, 1x1 leaves all interlace
        // passes but the first empty, and 17 rows go through the five filters more than three
        // times when not interlaced.
        for (const auto& [width, height] : {std::pair{13u, 9u}, std::pair{1u, 1u}, std::pair{3u, 17u}}) {
            const std::string png = pngFile(width, height, f, deflated(filteredRows(width, height, f)));
            // libpng takes a 16-bit picture without gamma to be linear light; it is the nearest
            // 8-bit sample here, as untagged pictures are shown everywhere.
            const Image expected = f.depth == 16 ? nearest8Bit(width, height, f) : libpngReading(png);
            ASSERT_EQ(expected.width, int(width)) << "libpng refused the fixture";
            std::string error;
            const Image got = Image::decodePng(bytesOf(png), png.size(), &error, OUTSIDE_IMAGE_LIMITS);
            const std::string what = "type " + std::to_string(f.colourType) + " depth " + std::to_string(f.depth) +
                                     (f.interlaced ? " interlaced " : " ") + std::to_string(width) + "x" +
                                     std::to_string(height);
            ASSERT_EQ(got.width, int(width)) << what << ": " << error;
            ASSERT_EQ(got.height, int(height)) << what;
            ASSERT_EQ(got.pixels.size(), expected.pixels.size()) << what;
            for (size_t i = 0; i < got.pixels.size(); ++i)
                ASSERT_EQ(got.pixels[i], expected.pixels[i]) << what << " at byte " << i;
        }
    }
}

TEST(PngReader, SlicesOfAnySizeGiveThePictureThatOneGoGivesAndEachSliceKeepsToItsBudget) {
    const Format f{6, 8, true};
    const std::string png = pngFile(40, 30, f, deflated(filteredRows(40, 30, f)));
    PngReader whole(bytesOf(png), png.size(), OUTSIDE_IMAGE_LIMITS);
    ASSERT_TRUE(whole.finish()) << whole.error();
    const Image expected = whole.take();
    for (const size_t budget : {size_t(1), size_t(7), size_t(100), size_t(1) << 20}) {
        PngReader reader(bytesOf(png), png.size(), OUTSIDE_IMAGE_LIMITS);
        EXPECT_EQ(reader.width(), 40);
        // `inflatedBytes` is a running total, so the cost of one call is its growth since
        // `before`.
        size_t steps = 0, before = 0;
        while (reader.step(budget)) {
            EXPECT_LE(reader.inflatedBytes() - before, budget);
            before = reader.inflatedBytes();
            ++steps;
        }
        ASSERT_TRUE(reader.done()) << reader.error();
        EXPECT_EQ(reader.inflatedBytes(), reader.expectedBytes());
        // The call that ends the loop returns false and is not in `steps`, hence the + 1. The
        // filtered rows are 4800 sample bytes and 57 filter bytes, 4857 in all, so a budget of 100
        // needs at least 48 calls.
        EXPECT_GE(steps + 1, reader.expectedBytes() / budget) << budget;
        EXPECT_EQ(reader.take().pixels, expected.pixels) << budget;
    }
    // Premultiplied on the way, as an upload wants it.
    PngReader premultiplied(bytesOf(png), png.size(), OUTSIDE_IMAGE_LIMITS, true);
    ASSERT_TRUE(premultiplied.finish());
    // The bytes are compared exactly, so premultiplying row by row must round just as
    // premultiplying the finished picture does.
    Image straight = expected;
    straight.premultiply();
    EXPECT_EQ(premultiplied.take().pixels, straight.pixels);
}

TEST(PngReader, ImageDataThatRunsOnPastItsLastRowOrEndsBeforeItIsRefusedAfterUnpackingNoMoreThanTheRows) {
    const Format grey{0, 8, false};
    // Two bytes, the filter and one sample. The 4x4 rows below are 4 * (1 + 4) = 20 bytes, while
    // the 4x5 case needs 25.
    const std::string rows = filteredRows(1, 1, grey);
    const std::string rowsOf4x4 = filteredRows(4, 4, grey);
    const struct {
        const char* what;
        uint32_t width, height;
        std::string idat;
        bool accepted;
    } cases[] = {
        {"a one-pixel picture's row and then 32 MB of zeros", 1, 1, deflated(rows + std::string(32 << 20, '\0')),
         false},
        {"one byte too many", 1, 1, deflated(rows + std::string(1, '\0')), false},
        {"the rows of a smaller picture", 4, 5, deflated(rowsOf4x4), false},
        {"the stream cut short", 4, 4, deflated(rowsOf4x4).substr(0, 6), false},
        {"exactly the rows", 4, 4, deflated(rowsOf4x4), true},
        {"exactly the rows, the stream's end marker missing", 4, 4,
         deflated(rowsOf4x4).substr(0, deflated(rowsOf4x4).size() - 4), true},
    };
    for (const auto& c : cases) {
        const std::string png = pngFile(c.width, c.height, grey, c.idat);
        PngReader reader(bytesOf(png), png.size(), OUTSIDE_IMAGE_LIMITS);
        EXPECT_EQ(reader.finish(), c.accepted) << c.what << ": " << reader.error();
        // One byte beyond the rows is enough to tell that the stream runs on, so the 32 MB case
        // may unpack 3 bytes at most. The accepted case without its last four bytes lacks only the
        // zlib checksum; its rows are complete.
        EXPECT_LE(reader.inflatedBytes(), reader.expectedBytes() + 1) << c.what;
        std::string error;
        EXPECT_EQ(Image::decodePng(bytesOf(png), png.size(), &error).empty(), !c.accepted) << c.what;
        EXPECT_EQ(error.empty(), c.accepted) << c.what << ": " << error;
    }
}

TEST(PngReader, ADamagedOrIncompleteFileIsRefusedWithAReason) {
    const Format rgb{2, 8, false};
    const std::string good = pngFile(4, 4, rgb, deflated(filteredRows(4, 4, rgb)));
    std::string badData = good; // the last byte of the first image data chunk
    // Finds the type field of the second chunk. Before it lie that chunk's 4-byte length and the
    // first chunk's 4-byte CRC, so 9 back is the first chunk's last data byte, which no longer
    // fits its CRC.
    const size_t secondIdat = badData.rfind("IDAT");
    badData[secondIdat - 9] = char(badData[secondIdat - 9] ^ 1);
    std::string badHeader = good;
    // The header's data starts at 8 + 4 + 4 = 16 with the width, so byte 20 is the top byte of the
    // height.
    badHeader[20] = char(badHeader[20] ^ 1);
    std::string badFilter = filteredRows(4, 4, rgb);
    // Changed before compressing, so the checksums are right and the filter number is all there is
    // to object to.
    badFilter[0] = 9;
    // The signature is 8 bytes and the header chunk 4 + 4 + 13 + 4 = 25, so the extra chunk goes
    // in right after them. The capital first letter of its type marks it as critical.
    std::string critical = good.substr(0, 33);
    testing_png::appendChunk(critical, "ZZZZ", "x");
    critical += good.substr(33);
    // Takes just the signature from `pngFile`, which would add a palette for type 3. The 20 zeros
    // are four valid rows of filter 0, leaving the absent palette as the fault.
    const std::string noPalette = pngFile(4, 4, rgb, "").substr(0, 8) + [&] {
        std::string s;
        testing_png::appendChunk(s, "IHDR", header(4, 4, {3, 8, false}));
        testing_png::appendChunk(s, "IDAT", deflated(std::string(20, '\0')));
        testing_png::appendChunk(s, "IEND", "");
        return s;
    }();
    const std::pair<const char*, std::string> cases[] = {
        {"damaged image data", badData},
        {"a damaged header", badHeader},
        {"an unknown filter", pngFile(4, 4, rgb, deflated(badFilter))},
        {"an unknown critical chunk", critical},
        {"a palette picture without a palette", noPalette},
        {"no end chunk", good.substr(0, good.size() - 12)},
        {"only the signature", good.substr(0, 8)},
        {"not a PNG", std::string("GIF89a") + std::string(40, '\0')},
    };
    for (const auto& [what, png] : cases) {
        PngReader reader(bytesOf(png), png.size(), OUTSIDE_IMAGE_LIMITS);
        EXPECT_FALSE(reader.finish()) << what;
        EXPECT_FALSE(reader.error().empty()) << what;
        // Rows unpacked before the fault was met must not be handed out as a picture.
        EXPECT_TRUE(reader.take().empty()) << what;
    }
}

} // namespace
