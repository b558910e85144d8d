/*
 * Turns a PNG held in memory into 8-bit RGBA pixels, a bounded slice at a time. The constructor
 * walks the chunks once and notes the palette, the transparent colour and where the compressed
 * data lies. step() then draws those spans through zlib into row_, and finishRow() undoes the
 * row's filter against previous_ and writes its pixels into image_. startPass() sets the row
 * geometry, with a picture that is not interlaced counting as a single pass. A non-empty error_ is
 * the mark of failure and ends the work; take() yields the picture only after step() or finish()
 * has run to the end.
 */
#include "Engine/Render/PngReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <zlib.h>

namespace eng {
namespace {

constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t HEADER_BYTES = 8 + 8 + 13 + 4; // signature, length and type, header, checksum

// The seven passes of an interlaced picture: first column and row, and the steps between them.
constexpr uint32_t PASS_X[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr uint32_t PASS_Y[7] = {0, 0, 4, 0, 2, 0, 1};
constexpr uint32_t PASS_DX[7] = {8, 8, 4, 4, 2, 2, 1};
constexpr uint32_t PASS_DY[7] = {8, 8, 8, 4, 4, 2, 2};

enum ColourType { GREY = 0, RGB = 2, PALETTE = 3, GREY_ALPHA = 4, RGBA = 6 };

// Each byte is widened before its shift, so the top one cannot run into a sign bit, and the result
// does not depend on the host's byte order.
uint32_t big32(const uint8_t* at) {
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | uint32_t{at[3]};
}

uint16_t big16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] << 8 | at[1]);
}

// Gives 0 for an unknown colour type; depthAllowed() refuses the same types, so no row size is
// worked out from zero channels.
int channelsOf(int colourType) {
    switch (colourType) {
    case GREY:
        return 1;
    case RGB:
        return 3;
    case PALETTE:
        return 1;
    case GREY_ALPHA:
        return 2;
    case RGBA:
        return 4;
    default:
        return 0;
    }
}

// Depths below 8 pass only for the one-channel types, so a pixel of several channels always starts
// on a whole byte.
bool depthAllowed(int colourType, int depth) {
    switch (colourType) {
    case GREY:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case PALETTE:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case RGB:
    case GREY_ALPHA:
    case RGBA:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// Bytes of one packed row of `pixels` pixels.
size_t packedBytes(uint32_t pixels, int channels, int depth) {
    // Adding 7 rounds up to whole bytes: 10 pixels of 1 bit give (10 + 7) / 8 = 2.
    return (size_t{pixels} * size_t(channels) * size_t(depth) + 7) / 8;
}

// Counts the columns or rows of a pass that fall inside the picture. For size 10, start 4, step 8
// it is (10 - 4 + 7) / 8 = 1. The test keeps the unsigned subtraction from wrapping when the
// picture ends before the pass starts.
uint32_t passSpan(uint32_t size, uint32_t start, uint32_t step) {
    return size > start ? (size - start + step - 1) / step : 0;
}

// A 16-bit sample as the nearest 8-bit one.
uint8_t to8(uint16_t sample) {
    // Adding half the divisor rounds to nearest: 128 gives 65407 / 65535 = 0, while 129 gives
    // 65662 / 65535 = 1.
    return static_cast<uint8_t>((uint32_t{sample} * 255 + 32767) / 65535);
}

// Picks whichever of left (a), above (b) and above left (c) is nearest to a + b - c. With 10, 20
// and 12 the target is 18, the distances are 8, 2 and 6, and 20 is chosen. The order of the tests
// settles ties, a before b before c, and must stay so or rows decode wrongly.
uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
    const int p = int(a) + int(b) - int(c);
    const int pa = std::abs(p - int(a)), pb = std::abs(p - int(b)), pc = std::abs(p - int(c));
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Checks the size before anything else, since the reads below use fixed offsets. The header's
// checksum is not compared here; readChunks() does that when it meets the chunk.
bool readHeader(const uint8_t* data, size_t size, ImageLimits limits, uint32_t& width, uint32_t& height,
                std::string& error) {
    if (size < HEADER_BYTES || std::memcmp(data, SIGNATURE, sizeof SIGNATURE) != 0) {
        error = "not a PNG file";
        return false;
    }
    if (big32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        error = "the PNG file does not begin with its header";
        return false;
    }
    width = big32(data + 16);
    height = big32(data + 20);
    // The upper bound lets width and height be cast to int later without turning negative.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) {
        error = "the PNG header gives no valid size";
        return false;
    }
    // A refusal has to leave text in `error`: readChunks() passes error_ here, and failed() looks
    // at nothing else.
    return limits.allow(width, height, &error);
}

} // namespace

// Owns the zlib state. The zeroed stream lets the destructor run even when inflateInit() failed,
// and copying is barred because two owners would release one state twice.
struct PngReader::Inflater {
    z_stream z{};
    Inflater() = default;
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater() { inflateEnd(&z); }
};

PngReader::PngReader(const uint8_t* data, size_t size, ImageLimits limits, bool premultiply)
    : data_(data), size_(data ? size : 0), premultiply_(premultiply) {
    readChunks(limits);
}

// owned_ is declared before data_ and size_, so it is filled by the time they are taken from it.
// Reordering the members would break this.
PngReader::PngReader(std::vector<uint8_t> bytes, ImageLimits limits, bool premultiply)
    : owned_(std::move(bytes)), data_(owned_.data()), size_(owned_.size()), premultiply_(premultiply) {
    readChunks(limits);
}

// Defined here, where Inflater is complete, as the unique_ptr to it requires.
PngReader::~PngReader() = default;

bool PngReader::readSize(const uint8_t* data, size_t size, ImageLimits limits, int& width, int& height,
                         std::string* error) {
    uint32_t w = 0, h = 0;
    std::string why;
    if (!data || !readHeader(data, size, limits, w, h, why)) {
        if (error) *error = data ? why : "no data";
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

// Keeps the first reason and drops any pixels made so far. It returns false so that callers can
// fail and return in one statement.
bool PngReader::fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    image_ = {};
    return false;
}

void PngReader::readChunks(ImageLimits limits) {
    if (!data_ || size_ == 0) {
        fail("no data");
        return;
    }
    if (!readHeader(data_, size_, limits, width_, height_, error_)) return;
    const uint8_t* header = data_ + 16;
    depth_ = header[8];
    colourType_ = header[9];
    channels_ = channelsOf(colourType_);
    if (!depthAllowed(colourType_, depth_)) {
        fail("the PNG header gives an unknown colour type or bit depth");
        return;
    }
    if (header[10] != 0 || header[11] != 0 || header[12] > 1) {
        fail("the PNG header gives an unknown compression, filter or interlace method");
        return;
    }
    interlaced_ = header[12] == 1;

    bool ended = false, idatClosed = false, transparency = false;
    size_t at = 8;
    while (!ended) {
        // `at` never passes size_, because each length is checked before it is added, so this
        // subtraction cannot wrap. The 12 bytes are a chunk's length, type and checksum.
        if (size_ - at < 12) {
            fail("the PNG file ends before its end chunk");
            return;
        }
        const uint32_t length = big32(data_ + at);
        // Compared by subtraction so that a huge length cannot overflow a sum. With 100 bytes in
        // all and `at` at 33, the longest body accepted is 55.
        if (length > 0x7fffffffu || length > size_ - at - 12) {
            fail("a PNG chunk runs past the end of the file");
            return;
        }
        const uint8_t* type = data_ + at + 4;
        const uint8_t* body = type + 4;
        const std::string name(reinterpret_cast<const char*>(type), 4);
        const bool used = name == "IHDR" || name == "PLTE" || name == "tRNS" || name == "IEND";
        // Image data is checked as it is unpacked, a slice at a time; other chunks are not read.
        if (used && static_cast<uint32_t>(crc32(0, type, static_cast<uInt>(length + 4))) != big32(body + length)) {
            fail("a PNG chunk is damaged (" + name + ")");
            return;
        }
        const bool first = at == 8;
        if (name == "IDAT") {
            if (idatClosed) {
                fail("the PNG image data is split by other chunks");
                return;
            }
            if (colourType_ == PALETTE && palette_.empty()) {
                fail("the PNG file has no palette before its image data");
                return;
            }
            idat_.push_back({body, length, big32(body + length)});
        } else {
            // Any other chunk after image data closes the run, so a later IDAT is refused. It is
            // set before the branches below, which makes a palette that follows image data fail
            // too.
            if (!idat_.empty()) idatClosed = true;
            if (name == "IHDR") {
                if (!first) {
                    fail("the PNG file has a second header");
                    return;
                }
            } else if (name == "PLTE") {
                if (!palette_.empty() || idatClosed || length == 0 || length % 3 != 0 || length / 3 > 256) {
                    fail("the PNG palette is damaged");
                    return;
                }
                for (uint32_t i = 0; i < length; i += 3) {
                    // Entries are widened to RGBA and start opaque; a tRNS chunk then lowers the
                    // alpha of as many as it lists, and the rest stay at 255.
                    palette_.insert(palette_.end(), body + i, body + i + 3);
                    palette_.push_back(255);
                }
            } else if (name == "tRNS" && !transparency) {
                transparency = true;
                if (colourType_ == PALETTE) {
                    for (uint32_t i = 0; i < length && i * 4 + 3 < palette_.size(); ++i)
                        palette_[i * 4 + 3] = body[i];
                } else if (colourType_ == GREY && length >= 2) {
                    hasKey_ = true;
                    // The key is kept at file depth, because finishRow() compares it with samples
                    // before they are scaled.
                    key_[0] = big16(body);
                } else if (colourType_ == RGB && length >= 6) {
                    hasKey_ = true;
                    for (int c = 0; c < 3; ++c)
                        key_[c] = big16(body + 2 * c);
                }
            } else if (name == "IEND") {
                ended = true;
            } else if ((type[0] & 0x20) == 0) {
                // A clear 0x20 bit means a capital first letter, which PNG uses for chunks a
                // decoder must understand. Lower-case ones, such as a repeated tRNS, are passed
                // over.
                fail("the PNG file has a chunk this reader does not know (" + name + ")");
                return;
            }
        }
        at += size_t{length} + 12;
    }
    if (idat_.empty()) {
        fail("the PNG file has no image data");
        return;
    }
    for (int pass = 0; pass < (interlaced_ ? 7 : 1); ++pass) {
        const uint32_t w = interlaced_ ? passSpan(width_, PASS_X[pass], PASS_DX[pass]) : width_;
        const uint32_t h = interlaced_ ? passSpan(height_, PASS_Y[pass], PASS_DY[pass]) : height_;
        // Each row counts one filter byte besides its pixels. Empty passes add nothing, matching
        // startPass(), which skips them.
        if (w > 0 && h > 0) expected_ += size_t{h} * (1 + packedBytes(w, channels_, depth_));
    }
}

// Moves to the next pass that has pixels; false when none is left. pass_ starts at -1, so the
// first call reaches pass 0. A picture 3 pixels wide has no column 4, so its second pass is
// skipped. Clearing previous_ gives the first row of each pass zeros above it.
bool PngReader::startPass() {
    for (++pass_; pass_ < (interlaced_ ? 7 : 1); ++pass_) {
        passWidth_ = interlaced_ ? passSpan(width_, PASS_X[pass_], PASS_DX[pass_]) : width_;
        passHeight_ = interlaced_ ? passSpan(height_, PASS_Y[pass_], PASS_DY[pass_]) : height_;
        if (passWidth_ == 0 || passHeight_ == 0) continue;
        rowBytes_ = 1 + packedBytes(passWidth_, channels_, depth_);
        row_.assign(rowBytes_, 0);
        previous_.assign(rowBytes_, 0);
        passRow_ = 0;
        rowFill_ = 0;
        return true;
    }
    return false;
}

// Needs a full row_. Filters are undone in place from left to right, since a byte may depend on
// the already restored byte one pixel before it.
void PngReader::finishRow() {
    // Undo the row's filter, against the row above in this pass (zeros above the first).
    const size_t step = std::max<size_t>(1, size_t(channels_) * size_t(depth_) / 8);
    uint8_t* px = row_.data() + 1;
    const uint8_t* up = previous_.data() + 1;
    const size_t n = rowBytes_ - 1;
    switch (row_[0]) {
    case 0:
        break;
    case 1:
        for (size_t i = step; i < n; ++i)
            px[i] = static_cast<uint8_t>(px[i] + px[i - step]);
        break;
    case 2:
        for (size_t i = 0; i < n; ++i)
            px[i] = static_cast<uint8_t>(px[i] + up[i]);
        break;
    case 3:
        for (size_t i = 0; i < n; ++i)
            px[i] = static_cast<uint8_t>(px[i] + ((i >= step ? px[i - step] : 0) + up[i]) / 2);
        break;
    case 4:
        for (size_t i = 0; i < n; ++i)
            px[i] =
                static_cast<uint8_t>(px[i] + paeth(i >= step ? px[i - step] : 0, up[i], i >= step ? up[i - step] : 0));
        break;
    default:
        fail("a PNG row has an unknown filter");
        return;
    }

    // Convert each pixel into its place in the picture.
    const uint32_t y = interlaced_ ? PASS_Y[pass_] + passRow_ * PASS_DY[pass_] : passRow_;
    // In the pass with index 3, row 1 lands on y = 0 + 1 * 4 = 4 and its pixels on columns 2, 6,
    // 10 and so on.
    const uint32_t x0 = interlaced_ ? PASS_X[pass_] : 0;
    const uint32_t dx = interlaced_ ? PASS_DX[pass_] : 1;
    // For a picture that is not interlaced this grows the pixels by one row, within the space
    // step() reserved. An interlaced one already has its full size.
    if (image_.pixels.size() < size_t{y + 1} * width_ * 4) image_.pixels.resize(size_t{y + 1} * width_ * 4);
    uint8_t* out = image_.pixels.data() + (size_t{y} * width_ + x0) * 4;
    const bool wide = depth_ == 16;
    auto sample = [&](uint32_t index) -> uint16_t { // the index-th sample of the row, at file depth
        if (wide) return big16(px + size_t{index} * 2);
        if (depth_ == 8) return px[index];
        const uint32_t bit = index * uint32_t(depth_);
        // Samples are packed from the high bits down. At depth 2, index 5 starts at bit 10: byte
        // 1, shifted right by 8 - 2 - 2 = 4, masked with 3.
        return static_cast<uint16_t>((px[bit / 8] >> (8 - depth_ - bit % 8)) & ((1u << depth_) - 1));
    };
    auto scale = [&](uint16_t v) -> uint8_t {
        if (wide) return to8(v);
        // Stretches the range to 0..255: at depth 2 the factor is 255 / 3 = 85, so 2 becomes 170.
        // At depth 8 the factor is 1.
        return static_cast<uint8_t>(v * (255 / ((1u << depth_) - 1)));
    };
    // Colour with a transparent key is left to the slower loop, which compares each pixel with the
    // key.
    const bool plainColour = depth_ == 8 && (colourType_ == RGBA || (colourType_ == RGB && !hasKey_));
    for (uint32_t i = 0; plainColour && i < passWidth_; ++i, out += size_t{dx} * 4) {
        // The common case, kept free of the per-sample unpacking below.
        const uint8_t* in = px + size_t{i} * size_t(channels_);
        const unsigned alpha = colourType_ == RGBA ? in[3] : 255;
        // Premultiplying rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
        for (int c = 0; c < 3; ++c)
            out[c] = premultiply_ && alpha != 255 ? static_cast<uint8_t>((in[c] * alpha + 127) / 255) : in[c];
        out[3] = static_cast<uint8_t>(alpha);
    }
    for (uint32_t i = 0; !plainColour && i < passWidth_; ++i, out += size_t{dx} * 4) {
        const uint32_t s = i * uint32_t(channels_);
        switch (colourType_) {
        case GREY: {
            const uint16_t v = sample(s);
            out[0] = out[1] = out[2] = scale(v);
            // Compared before scaling, so 16-bit greys that round to the same byte are still told
            // apart.
            out[3] = hasKey_ && v == key_[0] ? 0 : 255;
            break;
        }
        case GREY_ALPHA:
            out[0] = out[1] = out[2] = scale(sample(s));
            out[3] = scale(sample(s + 1));
            break;
        case RGB: {
            const uint16_t r = sample(s), g = sample(s + 1), b = sample(s + 2);
            out[0] = scale(r);
            out[1] = scale(g);
            out[2] = scale(b);
            out[3] = hasKey_ && r == key_[0] && g == key_[1] && b == key_[2] ? 0 : 255;
            break;
        }
        case RGBA:
            for (int c = 0; c < 4; ++c)
                out[c] = scale(sample(s + uint32_t(c)));
            break;
        case PALETTE: {
            const size_t index = sample(s);
            if (index * 4 < palette_.size()) {
                std::memcpy(out, palette_.data() + index * 4, 4);
            } else { // an index past the palette shows as opaque black
                out[0] = out[1] = out[2] = 0;
                out[3] = 255;
            }
            break;
        }
        }
        if (premultiply_ && out[3] != 255)
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>((out[c] * unsigned{out[3]} + 127) / 255);
    }

    // The restored row becomes the row above for the next one; the old buffer is overwritten as
    // that row is unpacked.
    std::swap(row_, previous_);
    rowFill_ = 0;
    if (++passRow_ == passHeight_ && !startPass()) done_ = true;
}

bool PngReader::feed() {
    z_stream& zip = zip_->z;
    while (zip.avail_in == 0) {
        // Reached only once the last chunk is used up, so checked_ covers all of it. Testing this
        // before looking for another span means the final chunk is checked as well.
        if (idatAt_ > 0 && checked_ != idat_[idatAt_ - 1].crc) return fail("a PNG chunk is damaged (IDAT)");
        if (idatAt_ == idat_.size()) return false;
        const Span& span = idat_[idatAt_++];
        // A chunk's checksum covers its type as well as its body, so the count begins with the
        // four letters. The loop goes round again for an empty chunk, which is thereby checked
        // too.
        checked_ = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>("IDAT"), 4));
        zip.next_in = const_cast<Bytef*>(span.data);
        zip.avail_in = static_cast<uInt>(span.size);
    }
    return true;
}

int PngReader::unpack(uint8_t* out, size_t size) {
    z_stream& zip = zip_->z;
    const Bytef* in = zip.next_in;
    zip.next_out = out;
    zip.avail_out = static_cast<uInt>(size);
    const int result = inflate(&zip, Z_NO_FLUSH);
    // Only the bytes inflate() consumed are added; the rest stay in the stream for the next call.
    checked_ = static_cast<uint32_t>(crc32(checked_, in, static_cast<uInt>(zip.next_in - in)));
    inflated_ += size - zip.avail_out;
    if (result == Z_STREAM_END) streamEnded_ = true;
    return result;
}

bool PngReader::checkEnd() {
    // Every row is in; what the stream still holds must be no more than its end. One byte of room
    // tells the end from data that runs on, and costs no more than one byte of unpacking.
    uint8_t extra = 0;
    while (!streamEnded_ && feed()) {
        const int result = unpack(&extra, 1);
        if (zip_->z.avail_out == 0) return fail("the PNG image data runs on past its last row");
        // Z_BUF_ERROR with no input left only means that zlib wants the next chunk, so the loop
        // goes on to feed().
        if (result != Z_OK && result != Z_STREAM_END && !(result == Z_BUF_ERROR && zip_->z.avail_in == 0))
            return fail("the PNG image data is damaged");
    }
    // feed() returns false both when the spans run out and when a checksum is wrong; failed()
    // tells the two apart.
    if (failed()) return false;
    // Whatever the chunks hold after the stream's end is not unpacked, but their checksums are.
    if (zip_->z.avail_in > 0) {
        // feed() compares checksums only when no input is left, so the remainder is counted and
        // then marked as used.
        checked_ = static_cast<uint32_t>(crc32(checked_, zip_->z.next_in, zip_->z.avail_in));
        zip_->z.avail_in = 0;
    }
    while (feed()) {
        checked_ = static_cast<uint32_t>(crc32(checked_, zip_->z.next_in, zip_->z.avail_in));
        zip_->z.avail_in = 0;
    }
    return !failed();
}

// The inflater and the pixel buffer are made on the first call, so constructing a reader allocates
// neither. Once the picture is done or has failed, further calls do nothing and return false.
bool PngReader::step(size_t budget) {
    if (failed() || done_) return false;
    if (!zip_) {
        zip_ = std::make_unique<Inflater>();
        if (inflateInit(&zip_->z) != Z_OK) return fail("out of memory");
        image_.width = int(width_);
        image_.height = int(height_);
        image_.premultiplied = premultiply_;
        // Rows in order fill the picture as they come; the passes of an interlaced one need it all.
        const size_t bytes = size_t{width_} * height_ * 4;
        image_.pixels.reserve(bytes);
        if (interlaced_) image_.pixels.assign(bytes, 0);
        startPass();
    }
    // A budget of 0 still counts as 1, so repeated calls make progress.
    size_t left = std::max<size_t>(budget, 1);
    while (!done_ && left > 0) {
        if (streamEnded_ || !feed()) return fail(failed() ? error_ : "the PNG image data ends before its last row");
        // Never ask for more than the rest of this row, so nothing past the last row is unpacked.
        const size_t want = std::min(left, rowBytes_ - rowFill_);
        const int result = unpack(row_.data() + rowFill_, want);
        const size_t got = want - zip_->z.avail_out;
        rowFill_ += got;
        // At least 1 is charged even when zlib only took in input and gave nothing out, so each
        // turn of the loop uses up budget.
        left -= std::min(left, std::max<size_t>(got, 1));
        if (result != Z_OK && result != Z_STREAM_END && !(result == Z_BUF_ERROR && zip_->z.avail_in == 0))
            return fail("the PNG image data is damaged");
        if (rowFill_ == rowBytes_) {
            // A row is finished whole, so a call may go over its budget by up to one row's pixels.
            // For a pass 100 pixels wide the charge is 400, and `left` stops at 0.
            left -= std::min(left, size_t{passWidth_} * 4); // the pixels that the row becomes
            finishRow();
            if (failed()) return false;
        }
    }
    // finishRow() sets done_ after the last row, before the end of the data has been looked at, so
    // the picture can still be refused here.
    if (done_ && !checkEnd()) return false;
    if (done_) zip_.reset();
    return !done_;
}

bool PngReader::finish() {
    while (step(size_t{1} << 30)) {
    }
    return !failed();
}

Image PngReader::take() {
    // Both tests are needed: when checkEnd() refuses the data, done_ is already true.
    if (!done_ || failed()) return {};
    return std::move(image_);
}

} // namespace eng
