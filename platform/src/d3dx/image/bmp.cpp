// Windows bitmaps: a "BM" file, or a raw DIB (the info header with no file
// header before it). 1, 4 and 8 bits through the colour table, 16 and 32 bits
// through bit masks, 24 bits as blue, green, red; bottom-up or top-down rows;
// run-length coded 4 and 8 bits.
#include <algorithm>
#include "d3dx/image/decode.h"

enum { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6 };

struct BmpLayout {
    int64_t width = 0, height = 0;
    bool topDown = false;
    uint32_t bits = 0, compression = kBiRgb;
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    uint32_t palette[256];
    uint32_t paletteSize = 0;
};

static void PutPixel(Image* out, const BmpLayout& bmp, int64_t x, int64_t fileRow, uint32_t argb) {
    if (x < 0 || x >= bmp.width || fileRow < 0 || fileRow >= bmp.height) return;
    int64_t y = bmp.topDown ? fileRow : bmp.height - 1 - fileRow;
    out->target[size_t(y * bmp.width + x)] = argb;
}

static uint32_t PaletteColor(const BmpLayout& bmp, uint32_t index) {
    return index < bmp.paletteSize ? bmp.palette[index] : 0xFF000000u;
}

// Each row is padded to four bytes.
static uint64_t RowBytes(const BmpLayout& bmp) {
    return (uint64_t(bmp.width < 0 ? 0 : bmp.width) * bmp.bits + 31) / 32 * 4;
}

// The most pixels that 'available' bytes of pixel data can give. Run-length
// data gives at most 255 pixels for each two bytes of a run; a bitmap whose
// delta and end codes would leave more of it unwritten than that is not taken.
static uint64_t MostPixels(const BmpLayout& bmp, bool runLength, uint64_t available) {
    if (runLength) return available / 2 * 255;
    uint64_t rowBytes = RowBytes(bmp);
    uint64_t width = uint64_t(bmp.width < 0 ? 0 : bmp.width < kMaxImageSide ? bmp.width : kMaxImageSide);
    return rowBytes ? available / rowBytes * width : 0;
}

// How many of a run's 'count' pixels from column x fall in the row: the rest
// pass its end and are dropped without being looked at, so no run costs more
// than the pixels it writes.
static uint32_t Shown(const BmpLayout& bmp, int64_t x, uint32_t count) {
    if (x >= bmp.width) return 0;
    return bmp.width - x < count ? uint32_t(bmp.width - x) : count;
}

static bool DecodeRle(const uint8_t* p, const uint8_t* end, const BmpLayout& bmp, Image* out,
                      std::string* why) {
    bool four = bmp.compression == kBiRle4;
    int64_t x = 0, row = 0;
    while (row < bmp.height) {
        if (end - p < 2) return Fail(why, "the run-length data ends too soon");
        uint32_t count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            uint32_t shown = Shown(bmp, x, count);
            for (uint32_t i = 0; i < shown; i++) {
                uint32_t index = four ? ((i & 1) ? value & 15 : value >> 4) : value;
                PutPixel(out, bmp, x + i, row, PaletteColor(bmp, index));
            }
            x += count;
        } else if (value == 0) {
            x = 0;
            row++;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (end - p < 2) return Fail(why, "the run-length data ends too soon");
            x += p[0];
            row += p[1];
            p += 2;
        } else {
            size_t bytes = four ? (value + 1) / 2 : value;
            size_t padded = (bytes + 1) & ~size_t(1);
            if (size_t(end - p) < padded) return Fail(why, "the run-length data ends too soon");
            uint32_t shown = Shown(bmp, x, value);
            for (uint32_t i = 0; i < shown; i++) {
                uint32_t index = four ? ((i & 1) ? p[i / 2] & 15 : p[i / 2] >> 4) : p[i];
                PutPixel(out, bmp, x + i, row, PaletteColor(bmp, index));
            }
            x += value;
            p += padded;
        }
    }
    return true;
}

static void DecodeRows(const uint8_t* p, const BmpLayout& bmp, Image* out) {
    uint64_t rowBytes = RowBytes(bmp);  // the rows are all there: StartImage has seen to it
    MaskChannel r = MakeMaskChannel(bmp.masks[0]), g = MakeMaskChannel(bmp.masks[1]);
    MaskChannel b = MakeMaskChannel(bmp.masks[2]), a = MakeMaskChannel(bmp.masks[3]);
    for (int64_t row = 0; row < bmp.height; row++, p += rowBytes) {
        for (int64_t x = 0; x < bmp.width; x++) {
            uint32_t argb;
            if (bmp.bits <= 8) {
                uint64_t bit = uint64_t(x) * bmp.bits;
                uint32_t index = (p[bit / 8] >> (8 - bmp.bits - bit % 8)) & ((1u << bmp.bits) - 1);
                argb = PaletteColor(bmp, index);
            } else if (bmp.bits == 24) {
                const uint8_t* q = p + x * 3;
                argb = PackArgb(255, q[2], q[1], q[0]);
            } else {
                uint32_t v = bmp.bits == 16 ? ReadLe16(p + x * 2) : ReadLe32(p + x * 4);
                argb = PackArgb(ReadMaskChannel(a, v, 255), ReadMaskChannel(r, v, 0),
                                ReadMaskChannel(g, v, 0), ReadMaskChannel(b, v, 0));
            }
            PutPixel(out, bmp, x, row, argb);
        }
    }
}

bool DecodeBmp(const uint8_t* data, size_t size, Image* out, std::string* why) {
    size_t infoStart = 0;
    uint64_t pixelOffset = 0;
    bool hasFileHeader = size >= 2 && data[0] == 'B' && data[1] == 'M';
    if (hasFileHeader) {
        if (size < 18) return Fail(why, "the bitmap header is truncated");
        pixelOffset = ReadLe32(data + 10);
        infoStart = 14;
    }
    const uint8_t* info = data + infoStart;
    size_t rest = size - infoStart;
    if (rest < 4) return Fail(why, "the bitmap header is truncated");
    uint32_t headerSize = ReadLe32(info);
    if (headerSize != 12 && headerSize < 40) return Fail(why, "the bitmap header is of no known kind");
    if (rest < headerSize) return Fail(why, "the bitmap header is truncated");

    BmpLayout bmp;
    uint32_t colorsUsed = 0, planes;
    bool core = headerSize == 12;
    if (core) {
        bmp.width = ReadLe16(info + 4);
        bmp.height = ReadLe16(info + 6);
        planes = ReadLe16(info + 8);
        bmp.bits = ReadLe16(info + 10);
    } else {
        bmp.width = int32_t(ReadLe32(info + 4));
        bmp.height = int32_t(ReadLe32(info + 8));
        planes = ReadLe16(info + 12);
        bmp.bits = ReadLe16(info + 14);
        bmp.compression = ReadLe32(info + 16);
        colorsUsed = ReadLe32(info + 32);
    }
    if (planes != 1) return Fail(why, "the bitmap has a plane count other than 1");
    if (bmp.height < 0) {
        bmp.topDown = true;
        bmp.height = -bmp.height;
    }
    uint32_t bits = bmp.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Fail(why, "the bitmap's bit count is not supported");

    uint64_t tableStart = infoStart + headerSize;
    if (bits == 16) {
        bmp.masks[0] = 0x7C00, bmp.masks[1] = 0x03E0, bmp.masks[2] = 0x001F;
    } else if (bits == 32) {
        bmp.masks[0] = 0xFF0000, bmp.masks[1] = 0xFF00, bmp.masks[2] = 0xFF;
    }
    switch (bmp.compression) {
    case kBiRgb:
        break;
    case kBiRle8:
    case kBiRle4:
        if (bits != (bmp.compression == kBiRle8 ? 8u : 4u))
            return Fail(why, "the bitmap's run-length coding does not match its bit count");
        if (bmp.topDown) return Fail(why, "a run-length coded bitmap cannot be top-down");
        break;
    case kBiBitfields:
    case kBiAlphaBitfields: {
        if (bits != 16 && bits != 32) return Fail(why, "the bitmap's bit masks need 16 or 32 bits");
        int maskCount = bmp.compression == kBiAlphaBitfields ? 4 : 3;
        const uint8_t* masks = info + 40;
        if (headerSize < 52) {
            // The masks follow a plain info header.
            if (tableStart + 4 * maskCount > size) return Fail(why, "the bitmap's masks are truncated");
            masks = data + tableStart;
            tableStart += 4 * maskCount;
        } else {
            // A longer header holds the masks itself: three in 52 bytes, four
            // from 56 on. A mask the header has no room for is none.
            maskCount = headerSize >= 56 ? 4 : 3;
        }
        for (int i = 0; i < maskCount; i++) bmp.masks[i] = ReadLe32(masks + 4 * i);
        break;
    }
    default:
        return Fail(why, "the bitmap's compression is not supported");
    }

    uint64_t tableEntries = bits <= 8 ? (colorsUsed ? colorsUsed : 1u << bits) : colorsUsed;
    uint64_t entrySize = core ? 3 : 4;
    if (tableStart + tableEntries * entrySize > size) return Fail(why, "the colour table is truncated");
    if (bits <= 8) {
        bmp.paletteSize = uint32_t(tableEntries < 256 ? tableEntries : 256);
        for (uint32_t i = 0; i < bmp.paletteSize; i++) {
            const uint8_t* q = data + tableStart + i * entrySize;
            bmp.palette[i] = PackArgb(255, q[2], q[1], q[0]);
        }
    }
    if (!hasFileHeader) pixelOffset = tableStart + tableEntries * entrySize;
    if (pixelOffset > size) return Fail(why, "the pixel data is missing");

    bool runLength = bmp.compression == kBiRle8 || bmp.compression == kBiRle4;
    if (!StartImage(bmp.width, bmp.height, MostPixels(bmp, runLength, size - pixelOffset), out, why)) return false;
    const uint8_t* pixels = data + pixelOffset;
    if (runLength) {
        // What the codes skip over stays opaque black.
        std::fill_n(out->target, size_t(bmp.width * bmp.height), 0xFF000000u);
        return DecodeRle(pixels, data + size, bmp, out, why);
    }
    DecodeRows(pixels, bmp, out);
    return true;
}
