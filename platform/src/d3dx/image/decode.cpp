/*
 * Tells an image's format from its first bytes and passes the whole buffer to that format's
 * decoder. Formats with a signature are tried first. Then come the formats without one: a bitmap
 * info header with no file header, a pixmap, and last a Targa header. Each of these is taken only
 * when its header fields hold values the format allows.
 */
#include "d3dx/image/decode.h"
#include <cstring>

static bool StartsWith(const uint8_t* data, size_t size, const char* magic, size_t length) {
    return size >= length && std::memcmp(data, magic, length) == 0;
}

static bool IsBitCount(uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// A raw DIB is a bitmap's info header with no file header before it.
static bool LooksLikeDib(const uint8_t* data, size_t size) {
    if (size < 12) return false;
    uint32_t headerSize = ReadLe32(data);
    // A 12-byte header keeps planes and bit count at offsets 8 and 10, and the longer headers keep
    // them at 12 and 14, so only the longer ones need 16 bytes. Planes must be 1 in both.
    if (headerSize == 12) return ReadLe16(data + 8) == 1 && IsBitCount(ReadLe16(data + 10));
    bool known = headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 ||
                 headerSize == 124;
    return known && size >= 16 && ReadLe16(data + 12) == 1 && IsBitCount(ReadLe16(data + 14));
}

// A Targa file has no signature: its header must at least be self-consistent.
static bool LooksLikeTga(const uint8_t* data, size_t size) {
    if (size < 18) return false;
    uint8_t mapType = data[1], type = data[2], depth = data[16];
    bool mapped = type == 1 || type == 9;
    bool known = mapped || type == 2 || type == 3 || type == 10 || type == 11;
    // Colour-mapped types 1 and 9 need map type 1, and the other types accept map type 0 or 1.
    if (!known || mapType > 1 || (mapped && mapType != 1)) return false;
    // Width and height, at offsets 12 and 14, must both be nonzero.
    if (ReadLe16(data + 12) == 0 || ReadLe16(data + 14) == 0) return false;
    if (mapType == 1) {
        uint8_t mapDepth = data[7];
        if (mapDepth != 15 && mapDepth != 16 && mapDepth != 24 && mapDepth != 32) return false;
    }
    return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

static bool LooksLikePpm(const uint8_t* data, size_t size) {
    if (size < 3 || data[0] != 'P' || (data[1] != '3' && data[1] != '6')) return false;
    uint8_t next = data[2];
    // The byte after P3 or P6 must be white space or a comment, so text that merely starts with
    // those letters is not taken.
    return next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '#';
}

bool DecodeImage(const uint8_t* data, size_t size, Image* out, std::string* why) {
    if (!data || size == 0) return Fail(why, "the file is empty");
    if (StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8)) return DecodePng(data, size, out, why);
    if (StartsWith(data, size, "\xFF\xD8\xFF", 3)) return DecodeJpeg(data, size, out, why);
    if (StartsWith(data, size, "DDS ", 4)) return DecodeDds(data, size, out, why);
    // A file header and a bare info header both go to the same decoder.
    if (StartsWith(data, size, "BM", 2) || LooksLikeDib(data, size))
        return DecodeBmp(data, size, out, why);
    if (LooksLikePpm(data, size)) return DecodePpm(data, size, out, why);
    if (LooksLikeTga(data, size)) return DecodeTga(data, size, out, why);
    return Fail(why, "the file is in no known image format");
}
