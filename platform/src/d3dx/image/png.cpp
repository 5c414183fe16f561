// PNG images through libpng, converted to 8-bit blue, green, red, alpha
// (which in memory is 0xAARRGGBB on this little-endian machine).
#include <png.h>
#include "d3dx/image/decode.h"

bool DecodePng(const uint8_t* data, size_t size, Image* out, std::string* why) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        std::string reason = std::string("the PNG file is malformed: ") + png.message;
        png_image_free(&png);
        return Fail(why, reason.c_str());
    }
    if (!StartImage(png.width, png.height, out, why)) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_BGRA;
    png_int_32 stride = png_int_32(PNG_IMAGE_ROW_STRIDE(png));  // in components, four a pixel
    if (!png_image_finish_read(&png, nullptr, out->pixels.data(), stride, nullptr)) {
        std::string reason = std::string("the PNG data is corrupt: ") + png.message;
        png_image_free(&png);
        return Fail(why, reason.c_str());
    }
    return true;
}
