// PNG images through libpng, converted to 8-bit blue, green, red, alpha
// (which in memory is 0xAARRGGBB on this little-endian machine).
#include <png.h>
#include "d3dx/image/decode.h"

// Frees libpng's reading state however the decoding ends.
struct PngReading {
    png_image png{};
    ~PngReading() { png_image_free(&png); }
};

// Deflate gives at most 1032 bytes for each byte it reads.
constexpr uint64_t kMostInflated = 1032;

// The most pixels that a file of 'size' bytes can give: every row of the image
// is a filter byte and its samples, all inflated from the file. The header's
// depth and colour type (already checked by libpng) give a pixel's bits.
static uint64_t MostPixels(const uint8_t* data, size_t size, uint64_t width) {
    static const uint8_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    uint32_t depth = data[24], colorType = data[25];
    uint64_t bits = depth * (colorType < 7 ? kChannels[colorType] : 4);
    uint64_t rowBytes = 1 + (width * (bits ? bits : 1) + 7) / 8;
    return kMostInflated * size / rowBytes * width;
}

bool DecodePng(const uint8_t* data, size_t size, Image* out, std::string* why) {
    PngReading reading;
    png_image& png = reading.png;
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size))
        return Fail(why, (std::string("the PNG file is malformed: ") + png.message).c_str());
    if (!StartImage(png.width, png.height, MostPixels(data, size, png.width), out, why)) return false;
    png.format = PNG_FORMAT_BGRA;
    png_int_32 stride = png_int_32(PNG_IMAGE_ROW_STRIDE(png));  // in components, four a pixel
    if (!png_image_finish_read(&png, nullptr, out->pixels.data(), stride, nullptr))
        return Fail(why, (std::string("the PNG data is corrupt: ") + png.message).c_str());
    return true;
}
