// Tiny encoders for the image decoders' tests and benchmarks: each writes a
// picture given top row first, in one format and flavour.
#pragma once
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace fixtures {

using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<uint32_t>;  // 0xAARRGGBB, top row first

inline void Le16(Bytes* b, uint32_t v) { b->push_back(uint8_t(v)); b->push_back(uint8_t(v >> 8)); }
inline void Le32(Bytes* b, uint32_t v) { Le16(b, v & 0xFFFF); Le16(b, v >> 16); }
inline void Append(Bytes* b, const Bytes& more) { b->insert(b->end(), more.begin(), more.end()); }

// A picture where every pixel differs from its neighbours.
inline Pixels Pattern(int width, int height) {
    Pixels p(size_t(width) * height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            p[size_t(y) * width + x] =
                0xFF000000u | uint32_t((x * 37 + y * 11) & 255) << 16 | uint32_t((y * 53 + 3) & 255) << 8 | uint32_t((x * 29 + 7) & 255);
    return p;
}

inline uint32_t Red(uint32_t c) { return (c >> 16) & 255; }
inline uint32_t Green(uint32_t c) { return (c >> 8) & 255; }
inline uint32_t Blue(uint32_t c) { return c & 255; }
inline uint32_t Alpha(uint32_t c) { return c >> 24; }
inline uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// The info header (40 bytes) of a bitmap.
inline Bytes BmpInfo(int width, int height, int bits, uint32_t compression, uint32_t colors) {
    Bytes b;
    Le32(&b, 40); Le32(&b, uint32_t(width)); Le32(&b, uint32_t(height)); Le16(&b, 1); Le16(&b, uint32_t(bits));
    Le32(&b, compression); Le32(&b, 0); Le32(&b, 2835); Le32(&b, 2835); Le32(&b, colors); Le32(&b, 0);
    return b;
}

// "BM" file header before the info header, table and pixels.
inline Bytes BmpFile(const Bytes& infoAndTable, const Bytes& pixels) {
    Bytes b = {'B', 'M'};
    Le32(&b, uint32_t(14 + infoAndTable.size() + pixels.size()));
    Le32(&b, 0);
    Le32(&b, uint32_t(14 + infoAndTable.size()));
    Append(&b, infoAndTable);
    Append(&b, pixels);
    return b;
}

// Rows in file order (bottom-up unless topDown), each padded to 4 bytes;
// 'pixel' writes one pixel's bytes (for bits >= 8) or returns its index.
template <typename Put>
Bytes BmpRows(int width, int height, int bits, bool topDown, Put put) {
    Bytes b;
    size_t rowBytes = (size_t(width) * bits + 31) / 32 * 4;
    for (int row = 0; row < height; row++) {
        int y = topDown ? row : height - 1 - row;
        Bytes line(rowBytes, 0);
        for (int x = 0; x < width; x++) put(&line, x, y);
        Append(&b, line);
    }
    return b;
}

inline Bytes Bmp24(const Pixels& p, int width, int height, bool topDown) {
    Bytes rows = BmpRows(width, height, 24, topDown, [&](Bytes* line, int x, int y) {
        uint32_t c = p[size_t(y) * width + x];
        (*line)[x * 3] = uint8_t(Blue(c)); (*line)[x * 3 + 1] = uint8_t(Green(c)); (*line)[x * 3 + 2] = uint8_t(Red(c));
    });
    return BmpFile(BmpInfo(width, topDown ? -height : height, 24, 0, 0), rows);
}

// Targa: type 2 (or 10 with rle) true colour at 24 or 32 bits.
inline Bytes Tga(const Pixels& p, int width, int height, int depth, bool topOrigin, bool rle, uint8_t alphaBits) {
    Bytes b = {0, 0, uint8_t(rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Le16(&b, uint32_t(width)); Le16(&b, uint32_t(height));
    b.push_back(uint8_t(depth));
    b.push_back(uint8_t(alphaBits | (topOrigin ? 0x20 : 0)));
    auto put = [&](Bytes* out, uint32_t c) {
        out->push_back(uint8_t(Blue(c))); out->push_back(uint8_t(Green(c))); out->push_back(uint8_t(Red(c)));
        if (depth == 32) out->push_back(uint8_t(Alpha(c)));
    };
    for (int row = 0; row < height; row++) {
        int y = topOrigin ? row : height - 1 - row;
        for (int x = 0; x < width;) {
            uint32_t c = p[size_t(y) * width + x];
            if (!rle) { put(&b, c); x++; continue; }
            int run = 1;  // runs of equal pixels, else single raw packets
            while (x + run < width && run < 128 && p[size_t(y) * width + x + run] == c) run++;
            b.push_back(uint8_t(run > 1 ? 0x80 | (run - 1) : 0));
            put(&b, c);
            x += run;
        }
    }
    return b;
}

inline Bytes Ppm6(const Pixels& p, int width, int height) {
    std::string header = "P6\n# made in a test\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    Bytes b(header.begin(), header.end());
    for (uint32_t c : p) { b.push_back(uint8_t(Red(c))); b.push_back(uint8_t(Green(c))); b.push_back(uint8_t(Blue(c))); }
    return b;
}

// The 128-byte DDS header before 'body'.
inline Bytes Dds(int width, int height, uint32_t pfFlags, uint32_t fourCC, uint32_t bits, uint32_t r, uint32_t g,
                 uint32_t b_, uint32_t a, const Bytes& body) {
    Bytes b = {'D', 'D', 'S', ' '};
    Le32(&b, 124); Le32(&b, 0x1007); Le32(&b, uint32_t(height)); Le32(&b, uint32_t(width));
    for (int i = 0; i < 2 + 1 + 11; i++) Le32(&b, 0);
    Le32(&b, 32); Le32(&b, pfFlags); Le32(&b, fourCC); Le32(&b, bits); Le32(&b, r); Le32(&b, g); Le32(&b, b_); Le32(&b, a);
    Le32(&b, 0x1000);
    for (int i = 0; i < 4; i++) Le32(&b, 0);
    Append(&b, body);
    return b;
}

inline uint32_t FourCC(const char* s) { return uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 | uint32_t(s[3]) << 24; }

inline Bytes DdsArgb(const Pixels& p, int width, int height) {
    Bytes body;
    for (uint32_t c : p) Le32(&body, c);
    return Dds(width, height, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, body);
}

// PNG through libpng: 8-bit RGBA.
inline Bytes Png(const Pixels& p, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, p.data(), 0, nullptr);
    Bytes b(size);
    png_image_write_to_memory(&image, b.data(), &size, 0, p.data(), 0, nullptr);
    b.resize(size);
    return b;
}

// How a PNG fixture stores its samples: bit depth, colour type, Adam7 or not;
// for a palette, its colours (red, green, blue an entry) and their alphas.
struct PngLayout {
    int depth = 8;
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    bool interlaced = false;
    Bytes palette;
    Bytes alphas;
};

inline void AppendPngBytes(png_structp png, png_bytep data, size_t length) {
    Append(static_cast<Bytes*>(png_get_io_ptr(png)), Bytes(data, data + length));
}

// PNG through libpng's own writer: 'rows' holds the samples as stored, row
// after row (big-endian at 16 bits, packed from the high bit below 8 bits).
inline Bytes PngStored(const Bytes& rows, int width, int height, const PngLayout& layout) {
    Bytes b;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &b, AppendPngBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), layout.depth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colors;
    for (size_t i = 0; i + 2 < layout.palette.size(); i += 3)
        colors.push_back({layout.palette[i], layout.palette[i + 1], layout.palette[i + 2]});
    if (!colors.empty()) png_set_PLTE(png, info, colors.data(), int(colors.size()));
    if (!layout.alphas.empty()) png_set_tRNS(png, info, layout.alphas.data(), int(layout.alphas.size()), nullptr);
    png_write_info(png, info);
    size_t rowBytes = rows.size() / size_t(height);
    std::vector<png_bytep> pointers;
    for (int y = 0; y < height; y++) pointers.push_back(const_cast<png_bytep>(rows.data() + size_t(y) * rowBytes));
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return b;
}

// A PNG with one more chunk, of the given type and data, before the first
// chunk of type 'before'.
inline Bytes WithChunk(const Bytes& file, const char* before, const char* type, const Bytes& data) {
    size_t at = 8;
    while (at + 8 <= file.size() && std::memcmp(&file[at + 4], before, 4) != 0)
        at += 12 + (uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 | uint32_t(file[at + 2]) << 8 | file[at + 3]);
    Bytes chunk;
    for (int i = 0; i < 4; i++) chunk.push_back(uint8_t(data.size() >> (24 - 8 * i)));
    chunk.insert(chunk.end(), type, type + 4);
    Append(&chunk, data);
    uint32_t crc = uint32_t(crc32(0, chunk.data() + 4, uInt(chunk.size() - 4)));
    for (int i = 0; i < 4; i++) chunk.push_back(uint8_t(crc >> (24 - 8 * i)));
    Bytes out(file.begin(), file.begin() + at);
    Append(&out, chunk);
    out.insert(out.end(), file.begin() + at, file.end());
    return out;
}

// How a JPEG fixture is coded: sequential by default; progressive with
// libjpeg's own script, or with the scans given; Huffman or arithmetic coding;
// colour, or grey from the red channel.
struct JpegCoding {
    bool progressive = false;
    std::vector<jpeg_scan_info> scans;
    bool arithmetic = false;
    bool grey = false;
};

// JPEG through libjpeg at the given quality.
inline Bytes Jpeg(const Pixels& p, int width, int height, int quality, const JpegCoding& coding = {}) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = coding.grey ? 1 : 3;
    info.in_color_space = coding.grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (coding.progressive && coding.scans.empty()) jpeg_simple_progression(&info);
    if (!coding.scans.empty()) {
        info.scan_info = coding.scans.data();
        info.num_scans = int(coding.scans.size());
    }
    info.arith_code = coding.arithmetic;
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            uint32_t c = p[size_t(y) * width + x];
            if (coding.grey) row[x] = uint8_t(Red(c));
            else row[x * 3] = uint8_t(Red(c)), row[x * 3 + 1] = uint8_t(Green(c)), row[x * 3 + 2] = uint8_t(Blue(c));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes b(memory, memory + size);
    jpeg_destroy_compress(&info);
    std::free(memory);
    return b;
}

// A progression that sends every coefficient once, in full: the DC of all
// components together, then the luma's AC one coefficient to a scan for the
// first 'lumaSingles', the rest of it in one, and each chroma's AC in one.
inline std::vector<jpeg_scan_info> FullPrecisionScans(int lumaSingles) {
    std::vector<jpeg_scan_info> scans;
    auto add = [&](int components, int component, int from, int to) {
        jpeg_scan_info scan{};
        scan.comps_in_scan = components;
        for (int i = 0; i < components; i++) scan.component_index[i] = component + i;
        scan.Ss = from, scan.Se = to;
        scans.push_back(scan);
    };
    add(3, 0, 0, 0);
    for (int k = 1; k <= lumaSingles; k++) add(1, 0, k, k);
    add(1, 0, lumaSingles + 1, 63);
    add(1, 1, 1, 63);
    add(1, 2, 1, 63);
    return scans;
}

// The file with its last scan sent again 'times' more, as no encoder writes.
inline Bytes RepeatLastScan(const Bytes& file, int times) {
    size_t last = 0;
    for (size_t i = 0; i + 1 < file.size(); i++)
        if (file[i] == 0xFF && file[i + 1] == 0xDA) last = i;
    Bytes out(file.begin(), file.end() - 2);  // without the end of image
    for (int k = 0; k < times; k++) out.insert(out.end(), file.begin() + last, file.end() - 2);
    Append(&out, {0xFF, 0xD9});
    return out;
}

}  // namespace fixtures
