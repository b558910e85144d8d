// A picture from outside, as a server or a damaged data folder might hold it: decoding never fails
// badly, refuses what is larger than a screen before it allocates, and a picture that decodes has
// exactly the pixels its size says.
#include "Engine/Render/Texture.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const eng::ImageLimits limits = eng::OUTSIDE_IMAGE_LIMITS;
    std::string error;
    const eng::Image image = eng::Image::decodePng(data, size, &error, limits);
    if (image.empty()) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (image.width > limits.maxSide || image.height > limits.maxSide ||
        int64_t{image.width} * image.height > limits.maxPixels ||
        image.pixels.size() != size_t(image.width) * size_t(image.height) * 4)
        std::abort();
    return 0;
}
