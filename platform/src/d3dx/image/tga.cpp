// Targa images: true colour (15, 16, 24, 32 bits), grey (8 bits, or 16 with
// alpha) and colour-mapped, each uncompressed or run-length coded. The
// descriptor byte's origin bits say where the first stored row and column lie.
#include "com/budget.h"
#include "d3dx/image/decode.h"

// The header fields ReadPixel needs; map holds the colour-map entries already turned into ARGB,
// looked up by the stored index minus mapStart.
struct TgaLayout {
    uint32_t type = 0, depth = 0, alphaBits = 0;
    bool mapped = false, grey = false;
    uint32_t mapStart = 0;
    standin::BudgetVector<uint32_t> map;
};

// Widens a 5-bit channel to 8 bits by repeating its top bits below: 31 gives 248 | 7 = 255, 16
// gives 128 | 4 = 132, and 0 stays 0.
static uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }

// Stored bytes are little-endian, blue first; 16-bit values hold red in bits 10-14, green in 5-9
// and blue in 0-4, so 0x7C00 is pure red, 255.
static uint32_t ReadColor(const uint8_t* p, uint32_t depth, bool alpha) {
    switch (depth) {
    case 15:
    case 16: {
        uint32_t v = ReadLe16(p);
        // Bit 15 counts as alpha only at depth 16 with alpha bits declared; 15-bit colours are
        // always opaque.
        uint32_t a = (alpha && depth == 16) ? ((v & 0x8000) ? 255 : 0) : 255;
        return PackArgb(a, Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31));
    }
    case 24:
        return PackArgb(255, p[2], p[1], p[0]);
    default:
        return PackArgb(alpha ? p[3] : 255, p[2], p[1], p[0]);
    }
}

static uint32_t ReadPixel(const uint8_t* p, const TgaLayout& tga) {
    // 16-bit grey holds the grey in its first byte and alpha in its second; 8-bit grey is opaque.
    if (tga.grey) return PackArgb(tga.depth == 16 ? p[1] : 255, p[0], p[0], p[0]);
    if (tga.mapped) {
        uint32_t index = tga.depth == 16 ? ReadLe16(p) : p[0];
        // The lower bound is tested first so the unsigned subtraction cannot wrap; an index
        // outside the map gives opaque black.
        if (index < tga.mapStart || index - tga.mapStart >= tga.map.size()) return 0xFF000000u;
        return tga.map[index - tga.mapStart];
    }
    return ReadColor(p, tga.depth, tga.alphaBits > 0);
}

bool DecodeTga(const uint8_t* data, size_t size, Image* out, std::string* why) {
    if (size < 18) return Fail(why, "the Targa header is truncated");
    TgaLayout tga;
    uint32_t idLength = data[0], mapType = data[1];
    tga.type = data[2];
    tga.mapStart = ReadLe16(data + 3);
    uint32_t mapLength = ReadLe16(data + 5), mapDepth = data[7];
    uint32_t width = ReadLe16(data + 12), height = ReadLe16(data + 14);
    tga.depth = data[16];
    uint32_t descriptor = data[17];
    // The low four descriptor bits count alpha bits per pixel; any nonzero count makes stored
    // alpha be used.
    tga.alphaBits = descriptor & 15;
    bool topOrigin = descriptor & 0x20, rightOrigin = descriptor & 0x10;

    uint32_t base = tga.type & 7;
    bool rle = tga.type & 8;
    // Only bits 0, 1 and 3 may be set, so type 9 (mapped, run-length) passes and type 4 fails;
    // base 0 means no image data.
    if ((tga.type & ~11u) != 0 || base == 0) return Fail(why, "the Targa image type is not supported");
    tga.mapped = base == 1;
    tga.grey = base == 3;
    if (tga.mapped && (mapType != 1 || (tga.depth != 8 && tga.depth != 16)))
        return Fail(why, "the Targa colour map is malformed");
    if (tga.grey && tga.depth != 8 && tga.depth != 16) return Fail(why, "the Targa grey depth is not supported");
    if (base == 2 && tga.depth != 15 && tga.depth != 16 && tga.depth != 24 && tga.depth != 32)
        return Fail(why, "the Targa colour depth is not supported");
    // The map depth is checked whenever a map is present, even for true-colour images that only
    // skip over it.
    if (mapType == 1 && mapDepth != 15 && mapDepth != 16 && mapDepth != 24 && mapDepth != 32)
        return Fail(why, "the Targa colour map depth is not supported");

    size_t offset = 18 + idLength;
    if (mapType == 1) {
        // Entries round up to whole bytes: 15 or 16 bits take 2, 24 take 3.
        size_t entryBytes = (mapDepth + 7) / 8;
        if (offset + size_t(mapLength) * entryBytes > size) return Fail(why, "the Targa colour map is truncated");
        // A map on an image that is not colour-mapped is skipped, never decoded.
        if (tga.mapped) {
            tga.map.resize(mapLength);
            for (uint32_t i = 0; i < mapLength; i++)
                tga.map[i] = ReadColor(data + offset + i * entryBytes, mapDepth, tga.alphaBits > 0);
        }
        offset += size_t(mapLength) * entryBytes;
    }
    // Without a map, a long ID field alone can put the offset past the end.
    if (offset > size) return Fail(why, "the Targa pixel data is missing");
    size_t pixelBytes = (tga.depth + 7) / 8;
    size_t count = size_t(width) * height;
    const uint8_t* p = data + offset;
    const uint8_t* end = data + size;
    // A run-length packet gives at most 128 pixels for its header byte and one pixel.
    size_t available = size_t(end - p);
    // The most pixels the remaining bytes could describe: 100 bytes of 24-bit data give 33
    // uncompressed, or 100 / 4 × 128 = 3200 run-length coded.
    uint64_t most = rle ? uint64_t(available / (1 + pixelBytes)) * 128 : available / pixelBytes;
    if (!StartImage(width, height, most, out, why)) return false;

    // The stored order, row by row from the origin's corner, into the picture's.
    size_t row = 0, column = 0;
    // With neither origin bit set (bottom left), a 4 × 3 picture's first stored pixel lands at y =
    // 2, x = 0, index 8.
    auto put = [&](uint32_t argb) {
        size_t y = topOrigin ? row : height - 1 - row;
        size_t x = rightOrigin ? width - 1 - column : column;
        out->target[y * width + x] = argb;
        if (++column == width) column = 0, row++;
    };
    if (!rle) {
        for (size_t i = 0; i < count; i++, p += pixelBytes) put(ReadPixel(p, tga));
        return true;
    }
    size_t i = 0;
    while (i < count) {
        if (p == end) return Fail(why, "the Targa run-length data is truncated");
        uint32_t header = *p++;
        // The low seven bits give 1 to 128 pixels; the top bit marks one repeated pixel rather
        // than literal ones.
        size_t run = (header & 127) + 1;
        // A packet running past the picture's last pixel is cut to the pixels left.
        if (run > count - i) run = count - i;
        if (header & 128) {
            if (size_t(end - p) < pixelBytes) return Fail(why, "the Targa run-length data is truncated");
            uint32_t argb = ReadPixel(p, tga);
            p += pixelBytes;
            for (size_t k = 0; k < run; k++) put(argb);
            i += run;
        } else {
            // Dividing, not multiplying run by pixelBytes, keeps the check from overflowing.
            if (size_t(end - p) / pixelBytes < run) return Fail(why, "the Targa run-length data is truncated");
            for (size_t k = 0; k < run; k++, p += pixelBytes) put(ReadPixel(p, tga));
            i += run;
        }
    }
    return true;
}
