/*
 * Encodes 0x00RRGGBB pixels into an in-memory 24-bit BMP: a 14-byte file header and a 40-byte info
 * header (54 bytes in all), then the rows bottom-up, each pixel as blue, green, red, each row
 * padded with zeros to a multiple of 4 bytes. The two little-endian helpers write every header
 * field.
 */
#include "bmp_writer.h"

static void PutLe16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}

static void PutLe32(std::vector<uint8_t>* out, uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

std::vector<uint8_t> EncodeBmp24(int width, int height, const std::vector<uint32_t>& pixelsTopFirst) {
    // Rounds 3 bytes per pixel up to a multiple of 4: width 5 gives 15, then (15 + 3) & ~3 = 16.
    uint32_t rowBytes = (uint32_t(width) * 3 + 3) & ~3u;
    uint32_t pixelBytes = rowBytes * uint32_t(height);
    std::vector<uint8_t> out;
    out.reserve(54 + pixelBytes);
    // File header.
    out.push_back('B');
    out.push_back('M');
    PutLe32(&out, 54 + pixelBytes);
    PutLe32(&out, 0);
    // Pixel data starts right after the two headers, at 14 + 40 = 54.
    PutLe32(&out, 54);
    // Info header: bottom-up, uncompressed, 24 bits.
    PutLe32(&out, 40);
    PutLe32(&out, uint32_t(width));
    // A positive height tells readers the rows are stored bottom-up.
    PutLe32(&out, uint32_t(height));
    PutLe16(&out, 1);
    PutLe16(&out, 24);
    PutLe32(&out, 0);
    PutLe32(&out, pixelBytes);
    PutLe32(&out, 2835);  // 72 dots an inch
    PutLe32(&out, 2835);
    PutLe32(&out, 0);
    PutLe32(&out, 0);
    for (int y = height - 1; y >= 0; y--) {
        for (int x = 0; x < width; x++) {
            uint32_t c = pixelsTopFirst[size_t(y) * width + x];
            // The low byte of 0x00RRGGBB is blue, so the bytes come out as blue, green, red.
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
            out.push_back(uint8_t(c >> 16));
        }
        for (uint32_t pad = uint32_t(width) * 3; pad < rowBytes; pad++) out.push_back(0);
    }
    return out;
}
