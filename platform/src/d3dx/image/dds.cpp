// DirectDraw surfaces: the top level of an uncompressed RGB, luminance or
// alpha surface described by bit masks, or of a DXT1, DXT3 or DXT5 surface.
#include "d3dx/image/decode.h"

// Bits of the pixel-format flags word, which is read at format + 4.
enum {
    kDdpfAlphaPixels = 0x1,
    kDdpfAlpha = 0x2,
    kDdpfFourCC = 0x4,
    kDdpfRgb = 0x40,
    kDdpfLuminance = 0x20000,
};
// The four-byte magic and the 124-byte header come to 128 bytes, and the surface data follows
// them.
constexpr size_t kDdsDataStart = 128;

// The four characters are read little-endian, so they compare equal to the code as the file stores
// it.
static uint32_t FourCC(const char* name) { return ReadLe32(reinterpret_cast<const uint8_t*>(name)); }

// A DXT1 block holds only colour. DXT3 and DXT5 blocks put 8 bytes of alpha before their 8 bytes
// of colour.
static size_t BlockBytes(uint32_t fourCC) { return fourCC == FourCC("DXT1") ? 8 : 16; }

// Each channel is widened by repeating its top bits, so 31 becomes 255 and 63 becomes 255, while 0
// stays 0.
static uint32_t Expand565(uint32_t c) {
    uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return PackArgb(255, (r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
}

// Each colour channel is a weighted average, and alpha is always 255. With 255 and 0 weighted 2
// and 1, the result is 510 / 3 = 170.
static uint32_t Mix(uint32_t c0, uint32_t c1, uint32_t w0, uint32_t w1) {
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t v = (((c0 >> shift) & 255) * w0 + ((c1 >> shift) & 255) * w1) / (w0 + w1);
        result |= v << shift;
    }
    return result;
}

// One 4 x 4 colour block: two 5:6:5 end points and sixteen 2-bit indices.
static void DecodeColorBlock(const uint8_t* block, bool threeColorMode, uint32_t colors[16]) {
    uint32_t e0 = ReadLe16(block), e1 = ReadLe16(block + 2);
    uint32_t palette[4] = {Expand565(e0), Expand565(e1), 0, 0};
    // Only DXT1 can take the three-colour mode, when e0 <= e1. DXT3 and DXT5 always use four
    // colours.
    if (!threeColorMode || e0 > e1) {
        palette[2] = Mix(palette[0], palette[1], 2, 1);
        palette[3] = Mix(palette[0], palette[1], 1, 2);
    } else {
        palette[2] = Mix(palette[0], palette[1], 1, 1);
        palette[3] = 0;  // transparent black
    }
    uint32_t indices = ReadLe32(block + 4);
    for (int i = 0; i < 16; i++) colors[i] = palette[(indices >> (2 * i)) & 3];
}

static void DecodeExplicitAlpha(const uint8_t* block, uint32_t colors[16]) {
    for (int i = 0; i < 16; i++) {
        // The even texel takes the low nibble. Multiplying by 17 maps 0..15 onto 0..255.
        uint32_t a = (block[i / 2] >> ((i & 1) * 4)) & 15;
        colors[i] = (colors[i] & 0xFFFFFF) | (a * 17) << 24;
    }
}

static void DecodeInterpolatedAlpha(const uint8_t* block, uint32_t colors[16]) {
    uint32_t a[8] = {block[0], block[1]};
    // With a0 = 70 and a1 = 0, there are six interpolated steps: a[2] = 6 * 70 / 7 = 60. Otherwise
    // four steps are followed by fixed 0 and 255.
    if (a[0] > a[1]) {
        for (int i = 1; i < 7; i++) a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
    } else {
        for (int i = 1; i < 5; i++) a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
        a[6] = 0;
        a[7] = 255;
    }
    uint64_t bits = 0;
    // Sixteen 3-bit indices fill the 48 bits of six bytes, taken little-endian.
    for (int i = 0; i < 6; i++) bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; i++) colors[i] = (colors[i] & 0xFFFFFF) | a[(bits >> (3 * i)) & 7] << 24;
}

static void DecodeBlocks(const uint8_t* p, uint32_t fourCC, Image* out) {
    size_t blockBytes = BlockBytes(fourCC);
    // Blocks round up, so width 5 gives 2 blocks across. Texels past the image's edge are dropped.
    size_t across = (size_t(out->width) + 3) / 4, down = (size_t(out->height) + 3) / 4;
    for (size_t by = 0; by < down; by++) {
        for (size_t bx = 0; bx < across; bx++, p += blockBytes) {
            uint32_t colors[16];
            if (blockBytes == 8) {
                DecodeColorBlock(p, true, colors);
            } else {
                DecodeColorBlock(p + 8, false, colors);
                if (fourCC == FourCC("DXT3")) DecodeExplicitAlpha(p, colors);
                else DecodeInterpolatedAlpha(p, colors);
            }
            for (size_t i = 0; i < 16; i++) {
                size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x < size_t(out->width) && y < size_t(out->height)) out->target[y * out->width + x] = colors[i];
            }
        }
    }
}

static void DecodeMasked(const uint8_t* p, const uint8_t* format, Image* out) {
    uint32_t flags = ReadLe32(format + 4), bits = ReadLe32(format + 12);
    // Alpha-only is the case where neither the RGB flag nor the luminance flag is set, which
    // DecodeDds leaves as the alpha flag alone.
    bool luminance = flags & kDdpfLuminance, alphaOnly = !(flags & (kDdpfRgb | kDdpfLuminance));
    MaskChannel r = MakeMaskChannel(ReadLe32(format + 16)), g = MakeMaskChannel(ReadLe32(format + 20));
    MaskChannel b = MakeMaskChannel(ReadLe32(format + 24));
    // The alpha mask is read only when the flags say the pixels carry alpha. Otherwise the channel
    // is made from a mask of 0.
    MaskChannel a = MakeMaskChannel((flags & (kDdpfAlphaPixels | kDdpfAlpha)) ? ReadLe32(format + 28) : 0);
    size_t pixelBytes = bits / 8;
    for (size_t y = 0; y < size_t(out->height); y++) {
        for (size_t x = 0; x < size_t(out->width); x++, p += pixelBytes) {
            uint32_t v = 0;
            // A pixel is assembled little-endian from bits / 8 bytes, so 24-bit pixels take three
            // bytes.
            for (size_t k = 0; k < pixelBytes; k++) v |= uint32_t(p[k]) << (8 * k);
            uint32_t alpha = ReadMaskChannel(a, v, 255), red = ReadMaskChannel(r, v, 0);
            uint32_t argb;
            if (alphaOnly) argb = PackArgb(alpha, 0, 0, 0);
            else if (luminance) argb = PackArgb(alpha, red, red, red);
            else argb = PackArgb(alpha, red, ReadMaskChannel(g, v, 0), ReadMaskChannel(b, v, 0));
            out->target[y * out->width + x] = argb;
        }
    }
}

bool DecodeDds(const uint8_t* data, size_t size, Image* out, std::string* why) {
    if (size < kDdsDataStart) return Fail(why, "the DDS header is truncated");
    // The header must begin with the magic, give a header size of 124 and give a pixel-format size
    // of 32.
    if (ReadLe32(data) != FourCC("DDS ") || ReadLe32(data + 4) != 124 || ReadLe32(data + 76) != 32)
        return Fail(why, "the DDS header is malformed");
    uint32_t height = ReadLe32(data + 12), width = ReadLe32(data + 16);
    const uint8_t* format = data + 76;
    uint32_t flags = ReadLe32(format + 4);
    uint32_t fourCC = ReadLe32(format + 8);
    if ((flags & kDdpfFourCC) && fourCC != FourCC("DXT1") && fourCC != FourCC("DXT3") && fourCC != FourCC("DXT5"))
        return Fail(why, "the DDS surface format is not supported");
    if (!(flags & (kDdpfFourCC | kDdpfRgb | kDdpfLuminance | kDdpfAlpha)))
        return Fail(why, "the DDS surface format is not supported");
    uint32_t bits = ReadLe32(format + 12);
    bool blocks = flags & kDdpfFourCC;
    if (!blocks && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Fail(why, "the DDS bit count is not supported");
    // Whole rows of pixels, or of 4 x 4 blocks, that the surface data holds.
    uint64_t available = size - kDdsDataStart, wide = width ? width : 1;
    // For a DXT1 surface 100 wide with 2000 bytes, 250 blocks fill 10 block rows of 25, which is
    // 40 pixel rows. Taking a width of 1 for 0 avoids dividing by zero.
    uint64_t rows = blocks ? available / BlockBytes(fourCC) / ((wide + 3) / 4) * 4 : available / (bits / 8) / wide;
    // rows * width is the most pixels the data can fill. StartImage uses it to refuse a size the
    // data cannot back.
    if (!StartImage(width, height, rows * width, out, why)) return false;
    const uint8_t* pixels = data + kDdsDataStart;
    if (blocks) DecodeBlocks(pixels, fourCC, out);
    else DecodeMasked(pixels, format, out);
    return true;
}
