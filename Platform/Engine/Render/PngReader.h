// Reading PNG pictures a slice at a time, with the work bounded by what the header says.
//
// A picture's header gives its size, and so exactly how many bytes its compressed rows unpack
// to. The reader unpacks no more than that: a stream that still has data once the last row is
// complete, or that ends before it, is refused. So a small file that unpacks to gigabytes costs
// no more than the picture it claims to be, and a caller that decodes a slice a frame (step())
// keeps every frame short whatever the file holds.
//
// Any bit depth, grey, grey and alpha, colour, colour and alpha or palette, interlaced or not,
// converts to RGBA8 rows top to bottom; a transparency chunk gives the alpha it names. Colour
// profiles and gamma are not applied. Checksums of every chunk are checked.
#pragma once

#include "Engine/Render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class PngReader {
public:
    /// Reads the chunks of the PNG `data` (`size` bytes, which must outlive the reader) and checks
    /// its header against `limits`; failed() tells whether that went wrong. No pixel is decoded
    /// yet. With `premultiply` the pixels come out premultiplied by their alpha.
    PngReader(const uint8_t* data, size_t size, ImageLimits limits, bool premultiply = false);
    /// As above, keeping `bytes` in the reader.
    PngReader(std::vector<uint8_t> bytes, ImageLimits limits, bool premultiply = false);
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    /// Size in pixels from the header; 0 when the header was refused.
    int width() const { return failed() ? 0 : int(width_); }
    int height() const { return failed() ? 0 : int(height_); }

    /// Does up to `budget` bytes of work: rows unpacked (as the file stores them, a filter byte
    /// and the packed pixels of each) and pixels written (4 bytes each). Returns true while the
    /// picture is neither finished nor failed, that is while another step is needed.
    bool step(size_t budget);
    /// Decodes whatever is left in one go. Returns !failed().
    bool finish();

    bool done() const { return done_; }
    bool failed() const { return !error_.empty(); }
    /// Why the picture was refused; "" while it is not.
    const std::string& error() const { return error_; }
    /// Bytes unpacked so far: never more than the rows that the header calls for, plus one.
    size_t inflatedBytes() const { return inflated_; }
    /// The bytes of rows that the header calls for.
    size_t expectedBytes() const { return expected_; }
    /// The picture, once done(); an empty image otherwise. Leaves the reader empty.
    Image take();

    /// Reads the size from the first bytes of a PNG (its signature and header chunk, 33 bytes):
    /// true, with `width` and `height` set, when they hold a PNG header within `limits`.
    static bool readSize(const uint8_t* data, size_t size, ImageLimits limits, int& width, int& height,
                         std::string* error = nullptr);

private:
    struct Span {
        const uint8_t* data;
        size_t size;
        uint32_t crc; // as the chunk gives it
    };

    void readChunks(ImageLimits limits);
    bool fail(const std::string& why);
    bool startPass();
    void finishRow();
    bool checkEnd();
    // Hands the next image data chunk to the inflater when it has used the last; false when none
    // is left or a finished chunk's checksum is wrong.
    bool feed();
    // Unpacks into `size` bytes at `out`, keeping count and the checksum of what it reads.
    int unpack(uint8_t* out, size_t size);

    std::vector<uint8_t> owned_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool premultiply_ = false;

    uint32_t width_ = 0, height_ = 0;
    int depth_ = 0, colourType_ = 0, channels_ = 0;
    bool interlaced_ = false;
    std::vector<uint8_t> palette_; // RGBA, as many entries as the palette chunk has
    bool hasKey_ = false;          // a transparent grey or colour value (not a palette)
    uint16_t key_[3] = {0, 0, 0};

    std::vector<Span> idat_;
    size_t idatAt_ = 0; // the next span to hand to the inflater
    struct Inflater;
    std::unique_ptr<Inflater> zip_; // while rows are being unpacked
    bool streamEnded_ = false;
    uint32_t checked_ = 0; // the checksum so far of the chunk being unpacked

    int pass_ = -1;
    uint32_t passWidth_ = 0, passHeight_ = 0, passRow_ = 0;
    size_t rowBytes_ = 0, rowFill_ = 0;
    std::vector<uint8_t> row_, previous_; // a filter byte, then the row's packed pixels

    size_t expected_ = 0;
    size_t inflated_ = 0;
    bool done_ = false;
    std::string error_;
    Image image_;
};

} // namespace eng
