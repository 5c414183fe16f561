// Icons: the icon file of a resource, decoded for the SDL window that shows it.
#include <cstdio>
#include <map>
#include "window/resources.h"
#include "window/window_system.h"
#include "com/report.h"

namespace standin {
namespace {

// The decoded images, keyed by the handle values that LoadIconA hands out; IconImageOf looks
// handles up here. The map is a function-local static, so it is built on first use.
std::map<uintptr_t, IconImage>& Icons() {
    static std::map<uintptr_t, IconImage> icons;
    return icons;
}

// Little-endian reads; the top byte is widened to uint32_t before the shift by 24 so that it
// cannot overflow an int.
uint32_t Read16(const unsigned char* p) { return p[0] | (p[1] << 8); }
uint32_t Read32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// One image of an icon file: a bitmap header, a palette for up to 8 bits a pixel,
// the colour rows and the transparency mask rows, both bottom row first.
bool DecodeIconImage(const unsigned char* data, size_t size, IconImage* image) {
    // The header must be the 40-byte bitmap header. Its height counts the colour rows and the mask
    // rows together, so the image's height is half of it.
    if (size < 40 || Read32(data) != 40) return false;
    int width = static_cast<int32_t>(Read32(data + 4));
    int height = static_cast<int32_t>(Read32(data + 8)) / 2;
    int bits = Read16(data + 14);
    if (width <= 0 || height <= 0 || width > 256 || height > 256) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    // A palette count of zero in the header means the full 1 << bits entries, e.g. 16 for 4 bits;
    // images of more than 8 bits have no palette.
    size_t colours = bits <= 8 ? (Read32(data + 32) ? Read32(data + 32) : 1u << bits) : 0;
    if (colours > 256) return false;
    // Rows are padded to 4 bytes: width 20 at 4 bits gives (80 + 31) / 32 * 4 = 12 bytes, and its
    // 1-bit mask gives (20 + 31) / 32 * 4 = 4 bytes.
    size_t colourStride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    const unsigned char* palette = data + 40;
    const unsigned char* colourRows = palette + colours * 4;
    const unsigned char* maskRows = colourRows + colourStride * height;
    // Checks that the end of the last mask row lies within `size` before any pixel is read.
    if (static_cast<size_t>(maskRows + maskStride * height - data) > size) return false;
    image->width = width;
    image->height = height;
    image->pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = colourRows + colourStride * (height - 1 - y);
        const unsigned char* mask = maskRows + maskStride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            uint32_t b, g, r, a = 255;
            if (bits <= 8) {
                int perByte = 8 / bits;
                // Pixels are packed from the high bits down: at 4 bits, x = 3 reads byte 1 shifted
                // by (2 - 1 - 1) * 4 = 0, its low nibble.
                unsigned index = (row[x / perByte] >> ((perByte - 1 - x % perByte) * bits)) & ((1u << bits) - 1);
                // An index past the palette falls back to entry 0.
                if (index >= colours) index = 0;
                b = palette[index * 4], g = palette[index * 4 + 1], r = palette[index * 4 + 2];
            } else {
                const unsigned char* p = row + x * (bits / 8);
                b = p[0], g = p[1], r = p[2];
                if (bits == 32) a = p[3];
            }
            // A set mask bit makes the pixel fully transparent, even over a 32-bit image's own
            // alpha.
            if (mask[x / 8] & (0x80 >> (x % 8))) a = 0;
            image->pixels[static_cast<size_t>(y) * width + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return true;
}

}  // namespace

// An icon file: a directory of images; the largest image with the most colours is used.
bool DecodeIconFile(const unsigned char* bytes, size_t size, IconImage* image) {
    // The header must have 0 in its first field and type 1 (an icon).
    if (!bytes || size < 6 || Read16(bytes) != 0 || Read16(bytes + 2) != 1) return false;
    size_t count = Read16(bytes + 4);
    if (count == 0 || size < 6 + 16 * count) return false;
    size_t best = count;
    uint32_t bestScore = 0;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* entry = bytes + 6 + 16 * i;
        // A width byte of 0 means 256. Width outweighs depth, since depth stays below 64: 32 px at
        // 8 bits scores 2056, beating 16 px at 32 bits at 1056. Every score is at least 64, so the
        // first entry always replaces the initial `best`; on ties the earlier entry stays.
        uint32_t width = entry[0] ? entry[0] : 256, bits = Read16(entry + 6);
        uint32_t score = width * 64 + bits;
        if (score > bestScore) best = i, bestScore = score;
    }
    const unsigned char* entry = bytes + 6 + 16 * best;
    size_t length = Read32(entry + 8), offset = Read32(entry + 12);
    // Compares against size - offset only after offset <= size, so the sum cannot wrap.
    if (offset > size || length > size - offset) return false;
    return DecodeIconImage(bytes + offset, length, image);
}

// Null for any handle that LoadIconA did not return.
const IconImage* IconImageOf(HICON icon) {
    auto found = Icons().find(reinterpret_cast<uintptr_t>(icon));
    return found == Icons().end() ? nullptr : &found->second;
}

}  // namespace standin

using namespace standin;

HICON WINAPI LoadIconA(HINSTANCE, LPCSTR name) {
    if (!name) return nullptr;
    // Values below 0x10000 are integer resource numbers and are looked up as "#" and the number,
    // e.g. 101 becomes "#101".
    bool numbered = reinterpret_cast<uintptr_t>(name) < 0x10000;
    char numberedName[16];
    if (numbered) std::snprintf(numberedName, sizeof numberedName, "#%u",
                                static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
    const char* key = numbered ? numberedName : name;
    static std::map<std::string, uintptr_t> loaded;
    auto found = loaded.find(key);
    // Each name is decoded once and then returns the same handle; a failure is not cached, so it
    // is reported again on every call.
    if (found != loaded.end()) return reinterpret_cast<HICON>(found->second);

    size_t size = 0;
    const unsigned char* bytes = FindResourceData("ICON", key, &size);
    IconImage image;
    if (!bytes || !DecodeIconFile(bytes, size, &image)) {
        Report("LoadIconA: no usable icon resource %s", key);
        return nullptr;
    }
    static uintptr_t next = 0x30000;
    // Handles step by 4 from 0x30004 and are never reused.
    next += 4;
    Icons()[next] = std::move(image);
    loaded[key] = next;
    return reinterpret_cast<HICON>(next);
}
