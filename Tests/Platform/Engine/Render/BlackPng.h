// PNG pictures of any size that stay small on the wire: one-bit grey, every pixel black, the rows
// deflated as they are made, so that not even the raw rows are ever held at once.
#pragma once

#include <cstdint>
#include <string>
#include <zlib.h>

namespace testing_png {

inline void appendBig32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

inline void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBig32(out, static_cast<uint32_t>(data.size()));
    const std::string typed = type + data;
    out += typed;
    appendBig32(out, static_cast<uint32_t>(
                         crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

/// A valid PNG file of `width` by `height` black pixels.
inline std::string blackPng(uint32_t width, uint32_t height) {
    std::string header;
    appendBig32(header, width);
    appendBig32(header, height);
    header += std::string("\x01\x00\x00\x00\x00", 5); // depth 1, grey, deflate, no filter method, no interlace
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    const std::string row(1 + (width + 7) / 8, '\0'); // filter byte "none", then the pixels
    std::string data;
    char out[1 << 16];
    for (uint32_t y = 0; y < height; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        z.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            result = deflate(&z, flush);
            data.append(out, sizeof out - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    }
    deflateEnd(&z);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", data);
    appendChunk(png, "IEND", "");
    return png;
}

} // namespace testing_png
