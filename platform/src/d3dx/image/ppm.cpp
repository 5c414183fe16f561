// Portable pixmaps: P6 (binary samples) and P3 (decimal text samples), any
// maxval up to 65535, scaled to 0..255.
#include "d3dx/image/decode.h"

struct PpmReader {
    const uint8_t* p;
    const uint8_t* end;
};

static bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Skips white space and comments, then reads one decimal number.
static bool ReadNumber(PpmReader* in, uint32_t* value) {
    for (;;) {
        while (in->p < in->end && IsSpace(*in->p)) in->p++;
        if (in->p < in->end && *in->p == '#') {
            while (in->p < in->end && *in->p != '\n' && *in->p != '\r') in->p++;
            continue;
        }
        break;
    }
    // A number must start with a digit once white space and comments are skipped. A value past 32
    // bits is refused while it is being read.
    if (in->p == in->end || *in->p < '0' || *in->p > '9') return false;
    uint64_t v = 0;
    while (in->p < in->end && *in->p >= '0' && *in->p <= '9') {
        v = v * 10 + (*in->p++ - '0');
        if (v > 0xFFFFFFFFu) return false;
    }
    *value = uint32_t(v);
    return true;
}

static uint32_t Scale(uint32_t v, uint32_t maxval) {
    if (v > maxval) v = maxval;
    // Rounds to nearest and fits in 32 bits, since v is at most 65535. For example, maxval 1023
    // and v 512 give (130560 + 511) / 1023 = 128.
    return (v * 255 + maxval / 2) / maxval;
}

bool DecodePpm(const uint8_t* data, size_t size, Image* out, std::string* why) {
    if (size < 2 || data[0] != 'P' || (data[1] != '3' && data[1] != '6'))
        return Fail(why, "the pixmap has no P3 or P6 signature");
    bool binary = data[1] == '6';
    PpmReader in{data + 2, data + size};
    uint32_t width, height, maxval;
    if (!ReadNumber(&in, &width) || !ReadNumber(&in, &height) || !ReadNumber(&in, &maxval))
        return Fail(why, "the pixmap header is truncated or malformed");
    if (maxval == 0 || maxval > 65535) return Fail(why, "the pixmap's maxval is out of range");
    size_t sampleBytes = maxval > 255 ? 2 : 1;
    // Binary samples start after a single white-space character.
    const uint8_t* samples = in.p + 1;
    // This check also makes available at least 1 for binary files, so the subtraction below cannot
    // wrap.
    if (binary && (in.p == in.end || !IsSpace(*in.p))) return Fail(why, "the pixmap header is malformed");
    // Text samples take at least a digit and a separator each, the last one no separator.
    uint64_t available = uint64_t(in.end - in.p);
    // In a binary file, one separator byte is followed by 3 samples a pixel, so maxval 255 with
    // 301 bytes left allows 100 pixels. In a text file, each pixel takes at least 6 bytes less the
    // last separator, so "1 2 3" (5 bytes) allows 1.
    uint64_t most = binary ? (available - 1) / (3 * sampleBytes) : (available + 1) / 6;
    if (!StartImage(width, height, most, out, why)) return false;
    // StartImage has already limited this product to kMaxImagePixels.
    size_t count = size_t(width) * height;

    if (!binary) {
        for (size_t i = 0; i < count; i++) {
            uint32_t r, g, b;
            // Scale clamps each value to maxval, so an oversized sample reads as full intensity.
            if (!ReadNumber(&in, &r) || !ReadNumber(&in, &g) || !ReadNumber(&in, &b))
                return Fail(why, "the pixmap's samples are truncated or malformed");
            out->target[i] = PackArgb(255, Scale(r, maxval), Scale(g, maxval), Scale(b, maxval));
        }
        return true;
    }

    const uint8_t* p = samples;
    // The bound checked in StartImage keeps count x 3 x sampleBytes within the bytes after the
    // separator.
    for (size_t i = 0; i < count; i++) {
        uint32_t c[3];
        for (int k = 0; k < 3; k++) {
            // Two-byte samples are read most significant byte first.
            c[k] = sampleBytes == 2 ? uint32_t(p[0]) << 8 | p[1] : p[0];
            p += sampleBytes;
        }
        // With maxval 255, Scale would return each sample unchanged, so it is skipped.
        out->target[i] = maxval == 255 ? PackArgb(255, c[0], c[1], c[2])
                                       : PackArgb(255, Scale(c[0], maxval), Scale(c[1], maxval), Scale(c[2], maxval));
    }
    return true;
}
