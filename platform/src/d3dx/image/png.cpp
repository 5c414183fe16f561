// PNG images through libpng, converted to 8-bit blue, green, red, alpha
// (which in memory is 0xAARRGGBB on this little-endian machine).
#include <png.h>
#include <cstring>
#include <new>
#include "com/budget.h"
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

static uint32_t ReadBe32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The chunks a picture is made of: the critical ones, and those that say how
// its samples read (transparency, gamma, colour space). A name that is not
// four letters stays too, for libpng to refuse.
static bool MakesThePicture(const uint8_t* type) {
    static const char* const kUsed[] = {"tRNS", "gAMA", "sRGB", "iCCP", "cHRM"};
    for (int i = 0; i < 4; i++) {
        uint8_t letter = type[i] | 0x20;
        if (letter < 'a' || letter > 'z') return true;
    }
    if (!(type[0] & 0x20)) return true;
    for (const char* used : kUsed)
        if (std::memcmp(type, used, 4) == 0) return true;
    return false;
}

// The file without the chunks the texture has no use for (text, times, and
// any others): libpng reads every chunk it knows, inflating each compressed
// text chunk, however many there are. The header chunk stays as it is, for
// libpng to judge; the file's own bytes when nothing is left out. A chunk
// that runs past the end of the file is refused here, before libpng reserves
// what its length claims.
static bool WithoutUnusedChunks(const uint8_t** file, size_t* size, standin::BudgetVector<uint8_t>* copy,
                                std::string* why) {
    const uint8_t* data = *file;
    size_t at = 8;
    bool leaving = false;
    for (bool first = true; at < *size; first = false) {
        uint64_t length = *size - at >= 4 ? ReadBe32(data + at) : 0;
        if (*size - at < 12 || *size - at - 12 < length) return Fail(why, "the PNG file ends inside a chunk");
        const uint8_t* type = data + at + 4;
        size_t chunk = size_t(12 + length);
        bool used = first || MakesThePicture(type);
        if (!used && !leaving) copy->assign(data, data + at);
        leaving = leaving || !used;
        if (used && leaving) copy->insert(copy->end(), data + at, data + at + chunk);
        at += chunk;
        if (std::memcmp(type, "IEND", 4) == 0) break;
    }
    if (!leaving) return true;
    copy->insert(copy->end(), data + at, data + *size);
    *file = copy->data();
    *size = copy->size();
    return true;
}

// What libpng holds while it reads a picture: its previous and current rows
// and the row it hands over, each up to 8 bytes a pixel, and zlib's window and
// state.
static uint64_t PngWorkingBytes(uint64_t width) { return 3 * (8 * width + 64) + (64u << 10); }

bool DecodePng(const uint8_t* data, size_t size, Image* out, std::string* why) {
    standin::BudgetVector<uint8_t> copy;
    if (!WithoutUnusedChunks(&data, &size, &copy, why)) return false;
    PngReading reading;
    png_image& png = reading.png;
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size))
        return Fail(why, (std::string("the PNG file is malformed: ") + png.message).c_str());
    if (!StartImage(png.width, png.height, MostPixels(data, size, png.width), out, why)) return false;
    standin::BudgetHold working;
    if (!working.Hold(PngWorkingBytes(png.width))) throw std::bad_alloc();
    png.format = PNG_FORMAT_BGRA;
    png_int_32 stride = png_int_32(PNG_IMAGE_ROW_STRIDE(png));  // in components, four a pixel
    if (!png_image_finish_read(&png, nullptr, out->target, stride, nullptr))
        return Fail(why, (std::string("the PNG data is corrupt: ") + png.message).c_str());
    return true;
}
