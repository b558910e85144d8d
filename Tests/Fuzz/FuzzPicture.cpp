// A picture from outside, as a server or a damaged data folder might hold it: decoding never fails
// badly, refuses what is larger than a screen before it allocates, unpacks no more than the rows
// its header calls for, decodes the same in slices as at once, and a picture that decodes has
// exactly the pixels its size says.
#include "Engine/Render/PngReader.h"
#include "Engine/Render/Texture.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

uint32_t readBig32(const uint8_t* at) {
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | uint32_t{at[3]};
}

// Puts right the checksum of every whole chunk after the signature, so that the search reaches
// the decoder behind the checksums instead of stopping at them.
void fixChecksums(std::vector<uint8_t>& png) {
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const size_t length = readBig32(&png[at]);
        if (length > png.size() - at - 12) break;
        const uint32_t crc = crc32(&png[at + 4], length + 4);
        for (int i = 0; i < 4; ++i)
            png[at + 8 + length + size_t(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += length + 12;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> png(data, data + size);
    fixChecksums(png);
    const eng::ImageLimits limits = eng::OUTSIDE_IMAGE_LIMITS;
    std::string error;
    const eng::Image image = eng::Image::decodePng(png.data(), png.size(), &error, limits);
    // In slices of a size the input picks: the same verdict, the same picture, and never more
    // unpacking than the rows call for, whether the picture is taken or refused.
    eng::PngReader reader(png.data(), png.size(), limits);
    const size_t slice = 1 + size_t(size ? data[size - 1] : 0) * 97;
    while (reader.step(slice)) {
    }
    if (reader.inflatedBytes() > reader.expectedBytes() + 1 || reader.failed() != image.empty()) std::abort();
    if (image.empty()) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (image.width > limits.maxSide || image.height > limits.maxSide ||
        int64_t{image.width} * image.height > limits.maxPixels ||
        image.pixels.size() != size_t(image.width) * size_t(image.height) * 4 || reader.take().pixels != image.pixels)
        std::abort();
    return 0;
}
