// PNG images through libpng, their samples as stored converted to 8-bit blue,
// green, red, alpha (which in memory is 0xAARRGGBB on this little-endian
// machine). No colour-space chunk changes a pixel: 16-bit samples are rounded
// to 8 bits as they stand, and every interlaced file gives the picture its
// non-interlaced twin gives.
#include <png.h>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include "com/budget.h"
#include "d3dx/image/decode.h"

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

// The chunks a picture is made of: the critical ones and its transparency;
// and those of its colour space, which change no pixel here but which nearly
// every encoder writes, so that such a file is read where it lies, not
// copied. A name that is not four letters stays too, for libpng to refuse.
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

// The file as libpng reads it, and why libpng stopped.
struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t at;
    char message[160];
};

static void OnPngError(png_structp png, png_const_charp message) {
    PngSource* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

// A warning is damage libpng mends or passes over (an ancillary chunk's
// checksum, say): the picture reads on.
static void OnPngWarning(png_structp, png_const_charp) {}

static void ReadPngBytes(png_structp png, png_bytep into, size_t length) {
    PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->size - source->at < length) png_error(png, "read beyond end of data");
    std::memcpy(into, source->data + source->at, length);
    source->at += length;
}

// The two steps below hold no C++ objects across libpng's jump.
// Reads the chunks before the image data, the header among them.
static bool ReadPngHeader(png_structp png, png_infop info, PngSource* source, uint32_t* width, uint32_t* height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, source, ReadPngBytes);
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    return true;
}

// Decodes every pass of the picture into its rows. What follows the image
// data is not read: the picture is whole once its rows are.
static bool ReadPngRows(png_structp png, png_infop info, uint32_t width, uint32_t height, uint32_t* target) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_scale_16(png);  // libpng's rounding of 16-bit samples to 8 bits
    png_set_expand(png);    // palette to colours, grey below 8 bits to 8, transparency to alpha
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // opaque where the file has no alpha
    png_set_bgr(png);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "the rows do not convert to four bytes a pixel");
    for (int pass = 0; pass < passes; pass++)
        for (uint32_t y = 0; y < height; y++) png_read_row(png, reinterpret_cast<png_bytep>(target + size_t(y) * width), nullptr);
    return true;
}

// libpng's reader, destroyed however the decoding ends.
struct PngReading {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReading() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// What libpng holds while it reads a picture: its previous and current rows,
// each up to 8 bytes a pixel, and zlib's window and state.
static uint64_t PngWorkingBytes(uint64_t width) { return 3 * (8 * width + 64) + (64u << 10); }

bool DecodePng(const uint8_t* data, size_t size, Image* out, std::string* why) {
    standin::BudgetVector<uint8_t> copy;
    if (!WithoutUnusedChunks(&data, &size, &copy, why)) return false;
    PngSource source = {data, size, 0, "libpng cannot start"};
    PngReading reading;
    reading.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnPngError, OnPngWarning);
    if (reading.png) reading.info = png_create_info_struct(reading.png);
    if (!reading.info) throw std::bad_alloc();
    uint32_t width = 0, height = 0;
    if (!ReadPngHeader(reading.png, reading.info, &source, &width, &height))
        return Fail(why, (std::string("the PNG file is malformed: ") + source.message).c_str());
    if (!StartImage(width, height, MostPixels(data, size, width), out, why)) return false;
    standin::BudgetHold working;
    if (!working.Hold(PngWorkingBytes(width))) throw std::bad_alloc();
    if (!ReadPngRows(reading.png, reading.info, width, height, out->target))
        return Fail(why, (std::string("the PNG data is corrupt: ") + source.message).c_str());
    return true;
}
