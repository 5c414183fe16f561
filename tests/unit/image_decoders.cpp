// The texture loader's image decoders: each format and flavour decodes to the
// same picture, top row first; broken files fail with a reason.
#include <gtest/gtest.h>
#include <zlib.h>
#include <cstring>
#include "d3dx/image/decode.h"
#include "unit/image_cases.h"
#include "unit/image_fixtures.h"

using namespace fixtures;

namespace {

uint32_t Scale(uint32_t v, uint32_t max) { return (v * 255 + max / 2) / max; }

// A small picture with its colours quantised to 'bits' per channel, as the
// file stores them, and the values a decoder must give back.
Pixels Quantised(const Pixels& p, int rBits, int gBits, int bBits) {
    Pixels q;
    for (uint32_t c : p)
        q.push_back(Argb(255, Scale(Red(c) >> (8 - rBits), (1u << rBits) - 1), Scale(Green(c) >> (8 - gBits), (1u << gBits) - 1),
                         Scale(Blue(c) >> (8 - bBits), (1u << bBits) - 1)));
    return q;
}

Bytes Palette(const Pixels& colors) {
    Bytes b;
    for (uint32_t c : colors) { b.push_back(uint8_t(Blue(c))); b.push_back(uint8_t(Green(c))); b.push_back(uint8_t(Red(c))); b.push_back(0); }
    return b;
}

std::vector<DecodeCase> BmpCases() {
    std::vector<DecodeCase> cases;
    Pixels p = Pattern(3, 2);
    cases.push_back({"bmp24_bottom_up", Bmp24(p, 3, 2, false), 3, 2, p});
    cases.push_back({"bmp24_top_down", Bmp24(p, 3, 2, true), 3, 2, p});

    Bytes rows32 = BmpRows(3, 2, 32, false, [&](Bytes* line, int x, int y) {
        uint32_t c = p[y * 3 + x] & 0xFFFFFF;  // fourth byte 0: unused in plain 32-bit bitmaps
        for (int k = 0; k < 4; k++) (*line)[x * 4 + k] = uint8_t(c >> (8 * k));
    });
    cases.push_back({"bmp32_plain_is_opaque", BmpFile(BmpInfo(3, 2, 32, 0, 0), rows32), 3, 2, p});

    Bytes rows555 = BmpRows(3, 2, 16, false, [&](Bytes* line, int x, int y) {
        uint32_t c = p[y * 3 + x], v = (Red(c) >> 3) << 10 | (Green(c) >> 3) << 5 | Blue(c) >> 3;
        (*line)[x * 2] = uint8_t(v); (*line)[x * 2 + 1] = uint8_t(v >> 8);
    });
    cases.push_back({"bmp16_555", BmpFile(BmpInfo(3, 2, 16, 0, 0), rows555), 3, 2, Quantised(p, 5, 5, 5)});

    Bytes rows565 = BmpRows(3, 2, 16, true, [&](Bytes* line, int x, int y) {
        uint32_t c = p[y * 3 + x], v = (Red(c) >> 3) << 11 | (Green(c) >> 2) << 5 | Blue(c) >> 3;
        (*line)[x * 2] = uint8_t(v); (*line)[x * 2 + 1] = uint8_t(v >> 8);
    });
    Bytes info565 = BmpInfo(3, -2, 16, 3, 0);
    Le32(&info565, 0xF800); Le32(&info565, 0x07E0); Le32(&info565, 0x001F);
    cases.push_back({"bmp16_565_bitfields_top_down", BmpFile(info565, rows565), 3, 2, Quantised(p, 5, 6, 5)});

    // A version 5 header whose masks include alpha.
    Pixels translucent = p;
    for (size_t i = 0; i < translucent.size(); i++) translucent[i] = (translucent[i] & 0xFFFFFF) | uint32_t(40 * i) << 24;
    Bytes v5 = BmpInfo(3, 2, 32, 3, 0);
    v5[0] = 124;
    Le32(&v5, 0xFF0000); Le32(&v5, 0xFF00); Le32(&v5, 0xFF); Le32(&v5, 0xFF000000u);
    v5.resize(124, 0);
    Bytes rowsArgb = BmpRows(3, 2, 32, false, [&](Bytes* line, int x, int y) {
        for (int k = 0; k < 4; k++) (*line)[x * 4 + k] = uint8_t(translucent[y * 3 + x] >> (8 * k));
    });
    cases.push_back({"bmp32_v5_alpha_mask", BmpFile(v5, rowsArgb), 3, 2, translucent});

    Pixels colors = {0xFF102030, 0xFFA0B0C0, 0xFF00FF00, 0xFFFFFFFF};
    Pixels indexed(9 * 2);
    for (size_t i = 0; i < indexed.size(); i++) indexed[i] = colors[(i * 7 + i / 9) % 4];
    auto indexOf = [&](int x, int y) { return uint8_t((size_t(y * 9 + x) * 7 + size_t(y)) % 4); };
    Bytes rows8 = BmpRows(9, 2, 8, false, [&](Bytes* line, int x, int y) { (*line)[x] = indexOf(x, y); });
    Bytes table = BmpInfo(9, 2, 8, 0, 4);
    Append(&table, Palette(colors));
    cases.push_back({"bmp8_palette", BmpFile(table, rows8), 9, 2, indexed});

    Bytes rows4 = BmpRows(9, 2, 4, false, [&](Bytes* line, int x, int y) { (*line)[x / 2] |= uint8_t(indexOf(x, y) << (x % 2 ? 0 : 4)); });
    Bytes table4 = BmpInfo(9, 2, 4, 0, 4);
    Append(&table4, Palette(colors));
    cases.push_back({"bmp4_palette", BmpFile(table4, rows4), 9, 2, indexed});

    Pixels mono(9 * 2);
    for (size_t i = 0; i < mono.size(); i++) mono[i] = colors[(i % 3 == 0) ? 1 : 0];
    Bytes rows1 = BmpRows(9, 2, 1, false, [&](Bytes* line, int x, int y) {
        if ((y * 9 + x) % 3 == 0) (*line)[x / 8] |= uint8_t(0x80 >> (x % 8));
    });
    Bytes table1 = BmpInfo(9, 2, 1, 0, 0);
    Append(&table1, Palette({colors[0], colors[1]}));
    cases.push_back({"bmp1_two_colours", BmpFile(table1, rows1), 9, 2, mono});

    Bytes dib24 = BmpInfo(3, 2, 24, 0, 0);
    Bytes bmp24 = Bmp24(p, 3, 2, false);
    Append(&dib24, Bytes(bmp24.begin() + 54, bmp24.end()));
    cases.push_back({"dib24_without_file_header", dib24, 3, 2, p});
    Bytes dib8 = table;
    Append(&dib8, rows8);
    cases.push_back({"dib8_without_file_header", dib8, 9, 2, indexed});

    // A 52-byte header holds three masks; with compression 6 the alpha mask it
    // has no room for is none, not the pixel bytes behind the header.
    Bytes v2 = BmpInfo(3, 2, 32, 6, 0);
    v2[0] = 52;
    Le32(&v2, 0xFF0000); Le32(&v2, 0xFF00); Le32(&v2, 0xFF);
    Bytes rowsX = BmpRows(3, 2, 32, false, [&](Bytes* line, int x, int y) {
        uint32_t c = (p[y * 3 + x] & 0xFFFFFF) | 0x5A000000u;
        for (int k = 0; k < 4; k++) (*line)[x * 4 + k] = uint8_t(c >> (8 * k));
    });
    cases.push_back({"bmp32_v2_header_alpha_bitfields", BmpFile(v2, rowsX), 3, 2, p});

    // Run-length coded: bottom row a run of four of colour 1; top row three
    // pixels given one by one, then one of colour 3.
    Bytes rle = {4, 1, 0, 0, 0, 3, 0, 1, 2, 0, 1, 3, 0, 1};
    Bytes rleTable = BmpInfo(4, 2, 8, 1, 4);
    Append(&rleTable, Palette(colors));
    cases.push_back({"bmp8_run_length", BmpFile(rleTable, rle), 4, 2,
                     {colors[0], colors[1], colors[2], colors[3], colors[1], colors[1], colors[1], colors[1]}});

    // Runs longer than the row: what the row holds is drawn, the rest dropped;
    // the bottom row an encoded run of 255, the top one an absolute run of 6
    // (of 7 in four bits), each over a row of 4.
    Bytes past8 = {255, 2, 0, 0, 0, 6, 3, 0, 1, 2, 3, 0, 0, 1};
    Bytes past8Table = BmpInfo(4, 2, 8, 1, 4);
    Append(&past8Table, Palette(colors));
    cases.push_back({"bmp8_run_length_past_the_row", BmpFile(past8Table, past8), 4, 2,
                     {colors[3], colors[0], colors[1], colors[2], colors[2], colors[2], colors[2], colors[2]}});
    Bytes past4 = {255, 0x12, 0, 0, 0, 7, 0x30, 0x12, 0x30, 0x10, 0, 1};
    Bytes past4Table = BmpInfo(4, 2, 4, 2, 4);
    Append(&past4Table, Palette(colors));
    cases.push_back({"bmp4_run_length_past_the_row", BmpFile(past4Table, past4), 4, 2,
                     {colors[3], colors[0], colors[1], colors[2], colors[1], colors[2], colors[1], colors[2]}});
    return cases;
}

std::vector<DecodeCase> TgaCases() {
    std::vector<DecodeCase> cases;
    Pixels p = Pattern(3, 2);
    cases.push_back({"tga24_bottom_origin", Tga(p, 3, 2, 24, false, false, 0), 3, 2, p});
    cases.push_back({"tga24_top_origin", Tga(p, 3, 2, 24, true, false, 0), 3, 2, p});
    Pixels translucent = p;
    for (size_t i = 0; i < translucent.size(); i++) translucent[i] = (translucent[i] & 0xFFFFFF) | uint32_t(30 + 40 * i) << 24;
    cases.push_back({"tga32_alpha", Tga(translucent, 3, 2, 32, false, false, 8), 3, 2, translucent});
    Pixels runs = {0xFF112233, 0xFF112233, 0xFF112233, 0xFF445566, 0xFF778899, 0xFF778899, 0xFF000000, 0xFFFFFFFF};
    cases.push_back({"tga24_run_length", Tga(runs, 4, 2, 24, false, true, 0), 4, 2, runs});
    Pixels uniform(128 * 4, 0xFF336699);  // 128 pixels from every four bytes: the best a file can do
    cases.push_back({"tga24_run_length_at_its_best", Tga(uniform, 128, 4, 24, false, true, 0), 128, 4, uniform});

    Bytes grey = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 8, 0x20, 10, 20, 30, 40};
    cases.push_back({"tga_grey_top_origin", grey, 2, 2, {0xFF0A0A0A, 0xFF141414, 0xFF1E1E1E, 0xFF282828}});

    Bytes mapped = {0, 1, 1, 0, 0, 3, 0, 24, 0, 0, 0, 0, 2, 0, 1, 0, 8, 0};
    Append(&mapped, {0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0xFF, 0xFF, 0xFF, 2, 0});
    cases.push_back({"tga_colour_mapped", mapped, 2, 1, {0xFFFFFFFF, 0xFF102030}});

    // 16 bits, right-to-left origin: the first stored pixel is the right one.
    Bytes sixteen = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 16, 0x10};
    Le16(&sixteen, 0x7C00);  // red
    Le16(&sixteen, 0x001F);  // blue
    cases.push_back({"tga16_right_origin", sixteen, 2, 1, {0xFF0000FF, 0xFFFF0000}});
    return cases;
}

std::vector<DecodeCase> PpmCases() {
    std::vector<DecodeCase> cases;
    Pixels p = Pattern(3, 2);
    cases.push_back({"ppm_p6", Ppm6(p, 3, 2), 3, 2, p});
    std::string p3 = "P3\n2 1 # size\n15\n15 0 0   0 7 15\n";
    cases.push_back({"ppm_p3_maxval_15", Bytes(p3.begin(), p3.end()), 2, 1, {0xFFFF0000, Argb(255, 0, 119, 255)}});
    std::string p6 = "P6 1 1 1023\n";
    Bytes wide(p6.begin(), p6.end());
    Append(&wide, {0x03, 0xFF, 0x02, 0x00, 0x00, 0x00});
    cases.push_back({"ppm_p6_two_byte_samples", wide, 1, 1, {Argb(255, 255, 128, 0)}});
    return cases;
}

// One DXT colour block: red and blue end points, indices 0 1 2 3 across each row.
Bytes ColorBlock(uint16_t c0, uint16_t c1) {
    Bytes b;
    Le16(&b, c0); Le16(&b, c1); Le32(&b, 0xE4E4E4E4u);
    return b;
}

std::vector<DecodeCase> DdsCases() {
    std::vector<DecodeCase> cases;
    Pixels p = Pattern(3, 2);
    for (size_t i = 0; i < p.size(); i++) p[i] = (p[i] & 0xFFFFFF) | uint32_t(20 + 40 * i) << 24;
    cases.push_back({"dds_a8r8g8b8", DdsArgb(p, 3, 2), 3, 2, p});

    Pixels fourColors = {0xFFFF0000, 0xFF0000FF, Argb(255, 170, 0, 85), Argb(255, 85, 0, 170)};
    Pixels block(16);
    for (int i = 0; i < 16; i++) block[i] = fourColors[i % 4];
    cases.push_back({"dds_dxt1", Dds(4, 4, 4, FourCC("DXT1"), 0, 0, 0, 0, 0, ColorBlock(0xF800, 0x001F)), 4, 4, block});
    cases.push_back({"dds_dxt1_partial_block", Dds(2, 2, 4, FourCC("DXT1"), 0, 0, 0, 0, 0, ColorBlock(0xF800, 0x001F)), 2, 2,
                     {block[0], block[1], block[4], block[5]}});

    Pixels threeColors = {0xFF0000FF, 0xFFFF0000, Argb(255, 127, 0, 127), 0};
    Pixels threeBlock(16);
    for (int i = 0; i < 16; i++) threeBlock[i] = threeColors[i % 4];
    cases.push_back({"dds_dxt1_transparent", Dds(4, 4, 4, FourCC("DXT1"), 0, 0, 0, 0, 0, ColorBlock(0x001F, 0xF800)), 4, 4, threeBlock});

    Bytes dxt3;
    for (int k = 0; k < 8; k++) dxt3.push_back(uint8_t((2 * k) | (2 * k + 1) << 4));
    Append(&dxt3, ColorBlock(0xF800, 0x001F));
    Pixels explicitAlpha = block;
    for (int i = 0; i < 16; i++) explicitAlpha[i] = (block[i] & 0xFFFFFF) | uint32_t(17 * i) << 24;
    cases.push_back({"dds_dxt3", Dds(4, 4, 4, FourCC("DXT3"), 0, 0, 0, 0, 0, dxt3), 4, 4, explicitAlpha});

    Bytes dxt5 = {255, 0};
    uint64_t bits = 0;
    for (int i = 0; i < 16; i++) bits |= uint64_t(i % 8) << (3 * i);
    for (int k = 0; k < 6; k++) dxt5.push_back(uint8_t(bits >> (8 * k)));
    Append(&dxt5, ColorBlock(0xF800, 0x001F));
    const uint32_t ramp[8] = {255, 0, 218, 182, 145, 109, 72, 36};
    Pixels interpolated = block;
    for (int i = 0; i < 16; i++) interpolated[i] = (block[i] & 0xFFFFFF) | ramp[i % 8] << 24;
    cases.push_back({"dds_dxt5", Dds(4, 4, 4, FourCC("DXT5"), 0, 0, 0, 0, 0, dxt5), 4, 4, interpolated});
    return cases;
}

std::vector<DecodeCase> AllCases() {
    std::vector<DecodeCase> all;
    for (auto part : {BmpCases(), TgaCases(), PpmCases(), DdsCases()}) all.insert(all.end(), part.begin(), part.end());
    Pixels p = Pattern(5, 3);
    for (size_t i = 0; i < p.size(); i++) p[i] = (p[i] & 0xFFFFFF) | uint32_t(10 + 16 * i) << 24;
    all.push_back({"png_rgba", Png(p, 5, 3), 5, 3, p});
    return all;
}

class DecodeImageCase : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeImageCase, GivesThePictureTopRowFirst) { ExpectThePicture(GetParam()); }

TEST_P(DecodeImageCase, FailsCleanlyWhenCutShort) {
    const DecodeCase& c = GetParam();
    Image image;
    std::string why;
    EXPECT_FALSE(DecodeImage(c.file.data(), c.file.size() / 2, &image, &why));
    EXPECT_FALSE(why.empty());
    // No shorter prefix may read beyond its end (the sanitizer build checks).
    for (size_t length = 0; length < c.file.size(); length++) {
        Bytes cut(c.file.begin(), c.file.begin() + length);
        Image partial;
        DecodeImage(cut.data(), cut.size(), &partial, &why);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, DecodeImageCase, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

TEST(DecodeJpeg, KeepsTheTopHalfOnTop) {
    Pixels p(16 * 16);
    for (size_t i = 0; i < p.size(); i++) p[i] = i < 128 ? 0xFFE02010 : 0xFF1030E0;
    Bytes file = Jpeg(p, 16, 16, 95);
    Image image;
    std::string why;
    ASSERT_TRUE(DecodeImage(file.data(), file.size(), &image, &why)) << why;
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 16);
    for (int i : {0, 100, 200, 255}) {
        uint32_t got = image.pixels[i], want = p[i];
        EXPECT_EQ(Alpha(got), 255u);
        EXPECT_NEAR(int(Red(got)), int(Red(want)), 12) << i;
        EXPECT_NEAR(int(Green(got)), int(Green(want)), 12) << i;
        EXPECT_NEAR(int(Blue(got)), int(Blue(want)), 12) << i;
    }
}

TEST(DecodeJpeg, GreyFilesComeOutGrey) {
    // A grey JPEG made by the encoder from a grey picture, then a truncated
    // and a damaged copy of a colour one.
    Pixels p(8 * 8, 0xFF808080);
    Bytes file = Jpeg(p, 8, 8, 90);
    Image image;
    std::string why;
    ASSERT_TRUE(DecodeImage(file.data(), file.size(), &image, &why)) << why;
    EXPECT_NEAR(int(Red(image.pixels[0])), 128, 4);
}

// Progressive files read as the sequential file of the same picture, up to
// as many scans as encoders write; more, or a scan that sends coefficients
// already sent, is refused before the rest are read.
TEST(DecodeJpeg, ReadsTheProgressionsEncodersWriteAndNoMore) {
    Pixels p = Pattern(24, 16);
    Image sequential;
    std::string why;
    Bytes plain = Jpeg(p, 24, 16, 90);
    ASSERT_TRUE(DecodeImage(plain.data(), plain.size(), &sequential, &why)) << why;
    JpegCoding libjpegs, arithmetic, most, tooMany, four;
    libjpegs.progressive = arithmetic.progressive = true;
    arithmetic.arithmetic = true;
    most.scans = FullPrecisionScans(60);     // 64 scans
    tooMany.scans = FullPrecisionScans(61);  // 65
    four.scans = FullPrecisionScans(0);
    JpegCoding fourArithmetic = four;
    fourArithmetic.arithmetic = true;
    struct Case {
        const char* name;
        Bytes file;
        bool reads;
    } cases[] = {
        {"libjpeg's progression", Jpeg(p, 24, 16, 90, libjpegs), true},
        {"libjpeg's progression, arithmetic coded", Jpeg(p, 24, 16, 90, arithmetic), true},
        {"64 scans", Jpeg(p, 24, 16, 90, most), true},
        {"65 scans", Jpeg(p, 24, 16, 90, tooMany), false},
        {"the last scan again", RepeatLastScan(Jpeg(p, 24, 16, 90, four), 1), false},
        {"the last scan again, arithmetic coded", RepeatLastScan(Jpeg(p, 24, 16, 90, fourArithmetic), 1), false},
    };
    for (const Case& c : cases) {
        Image image;
        EXPECT_EQ(DecodeImage(c.file.data(), c.file.size(), &image, &why), c.reads) << c.name << ": " << why;
        if (c.reads) EXPECT_EQ(image.pixels, sequential.pixels) << c.name;
        else EXPECT_NE(why.find("scan"), std::string::npos) << c.name << ": " << why;
    }
}

TEST(DecodePng, DamagedDataFails) {
    Bytes file = Png(Pattern(8, 8), 8, 8);
    file[file.size() - 20] ^= 0x5A;  // inside the image data: its checksum no longer matches
    Image image;
    std::string why;
    EXPECT_FALSE(DecodeImage(file.data(), file.size(), &image, &why));
    EXPECT_FALSE(why.empty());
}

// A keyword, its end and the compression method, then a megabyte of text
// deflated to a kilobyte.
Bytes CompressedText() {
    std::string keyword = "Comment";
    Bytes data(keyword.begin(), keyword.end());
    Append(&data, {0, 0});
    Bytes text(1 << 20, ' ');
    uLongf size = compressBound(uLong(text.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, text.data(), uLong(text.size()), 9);
    packed.resize(size);
    Append(&data, packed);
    return data;
}

// Chunks that do not make the picture (text, compressed or not, times,
// chunks of no known kind) are passed over unread, wherever they lie; the picture is what it is
// without them, its transparency included.
TEST(DecodePng, PassesOverChunksThePictureDoesNotUse) {
    Pixels p = Pattern(5, 3);
    for (size_t i = 0; i < p.size(); i++) p[i] = (p[i] & 0xFFFFFF) | uint32_t(10 + 16 * i) << 24;
    Bytes plain = Png(p, 5, 3);
    // Without alpha, and with the first pixel's colour made transparent.
    Pixels opaque = Pattern(5, 3);
    png_image rgb{};
    rgb.version = PNG_IMAGE_VERSION;
    rgb.width = 5, rgb.height = 3, rgb.format = PNG_FORMAT_BGR;
    Bytes samples;
    for (uint32_t c : opaque) Append(&samples, {uint8_t(Blue(c)), uint8_t(Green(c)), uint8_t(Red(c))});
    png_alloc_size_t size = 1 << 16;
    Bytes noAlpha(size);
    ASSERT_TRUE(png_image_write_to_memory(&rgb, noAlpha.data(), &size, 0, samples.data(), 0, nullptr));
    noAlpha.resize(size);
    uint32_t key = opaque[0];
    Bytes keyed = WithChunk(noAlpha, "IDAT", "tRNS", {0, uint8_t(Red(key)), 0, uint8_t(Green(key)), 0, uint8_t(Blue(key))});
    const Bytes text = CompressedText();
    Bytes manyTexts = plain;
    for (int i = 0; i < 20; i++) manyTexts = WithChunk(manyTexts, "IDAT", "zTXt", text);
    Bytes itxt = {'T', 'i', 't', 'l', 'e', 0, 1, 0, 0, 0};  // compressed, no language, no translated keyword
    itxt.insert(itxt.end(), text.begin() + 9, text.end());
    struct Case {
        const char* name;
        Bytes file;
        const Bytes& without;
    } cases[] = {
        {"compressed texts", manyTexts, plain},
        {"international text after the data", WithChunk(plain, "IEND", "iTXt", itxt), plain},
        {"a time and an unknown chunk", WithChunk(WithChunk(plain, "IDAT", "tIME", {7, 234, 12, 16, 4, 0, 0}), "IEND", "vpAg", Bytes(9, 1)), plain},
        {"a colour key and compressed text", WithChunk(keyed, "IDAT", "zTXt", text), keyed},
    };
    for (const Case& c : cases) {
        Image image, expected;
        std::string why;
        ASSERT_TRUE(DecodeImage(c.without.data(), c.without.size(), &expected, &why)) << c.name << ": " << why;
        ASSERT_TRUE(DecodeImage(c.file.data(), c.file.size(), &image, &why)) << c.name << ": " << why;
        EXPECT_EQ(image.pixels, expected.pixels) << c.name;
    }
    Image keyedImage;
    std::string why;
    ASSERT_TRUE(DecodeImage(keyed.data(), keyed.size(), &keyedImage, &why)) << why;
    EXPECT_EQ(Alpha(keyedImage.pixels[0]), 0u);  // the colour key is still read

    // A text chunk whose length claims more than the file holds: the file is cut short.
    Bytes pastTheEnd = WithChunk(plain, "IDAT", "zTXt", text);
    pastTheEnd[33] = 0x54;  // the chunk after the header's: 1.4 GB
    Image cut;
    EXPECT_FALSE(DecodeImage(pastTheEnd.data(), pastTheEnd.size(), &cut, &why));
    EXPECT_EQ(why, "the PNG file ends inside a chunk");
}

// Headers that claim more than any picture may be, or nothing at all.
TEST(DecodeImage, RefusesAbsurdAndEmptyDimensions) {
    Bytes hugeBmp = BmpFile(BmpInfo(100000, 100000, 24, 0, 0), Bytes(64, 0));
    Bytes hugeDib = BmpInfo(100000, -100000, 8, 0, 0);
    Append(&hugeDib, Bytes(2000, 0));
    Bytes hugeBmpRle = BmpFile(BmpInfo(100000, 100000, 8, 1, 1), Bytes(64, 0));
    Bytes hugeBmpWide = BmpFile(BmpInfo(0x7FFFFFFF, 2, 32, 0, 0), Bytes(64, 0));
    std::string ppm = "P6 100000 100000 255\n";
    Bytes hugePpm(ppm.begin(), ppm.end());
    std::string ppmOverflow = "P6 4294967295 4294967295 255\n";
    Bytes overflowPpm(ppmOverflow.begin(), ppmOverflow.end());
    Bytes hugeDds = Dds(100000, 100000, 4, FourCC("DXT1"), 0, 0, 0, 0, 0, Bytes(64, 0));
    Bytes wideDds = Dds(0x7FFFFFFF, 0x7FFFFFFF, 0x40, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0, Bytes(64, 0));
    Bytes tgaEmpty = Tga({}, 0, 0, 24, false, false, 0);
    tgaEmpty[12] = 0;  // width 0, height 1
    tgaEmpty[14] = 1;
    Bytes bmpEmpty = BmpFile(BmpInfo(0, 5, 24, 0, 0), Bytes());
    for (const Bytes* file : {&hugeBmp, &hugeDib, &hugeBmpRle, &hugeBmpWide, &hugePpm, &overflowPpm, &hugeDds,
                              &wideDds, &tgaEmpty, &bmpEmpty}) {
        Image image;
        std::string why;
        EXPECT_FALSE(DecodeImage(file->data(), file->size(), &image, &why));
        EXPECT_FALSE(why.empty());
    }
}

// Sets a PNG's declared size and mends its header's checksum.
Bytes PngDeclaring(Bytes file, uint32_t width, uint32_t height) {
    for (int i = 0; i < 4; i++) file[16 + i] = uint8_t(width >> (24 - 8 * i)), file[20 + i] = uint8_t(height >> (24 - 8 * i));
    uint32_t crc = uint32_t(crc32(0, file.data() + 12, 17));
    for (int i = 0; i < 4; i++) file[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return file;
}

// Headers that declare more pixels than their files could ever give are
// refused for that, before a picture of that size is made: uncompressed
// formats by the exact size, compressed ones by their best ratio.
TEST(DecodeImage, RefusesWhatTheFileCannotHoldBeforeMakingThePicture) {
    Pixels small = Pattern(16, 16);
    Bytes tgaRle = Tga(small, 16, 16, 24, false, true, 0);
    tgaRle[12] = 0x00, tgaRle[13] = 0x25, tgaRle[14] = 0x00, tgaRle[15] = 0x10;  // 9472 x 4096
    Bytes tgaRaw = Tga(small, 16, 16, 24, false, false, 0);
    tgaRaw.resize(tgaRaw.size() - 1);
    Bytes bmpRaw = Bmp24(small, 16, 16, false);
    bmpRaw.resize(bmpRaw.size() - 1);
    Bytes rleTable = BmpInfo(4096, 4096, 8, 1, 2);
    Append(&rleTable, Bytes(8, 0));
    Bytes bmpRle = BmpFile(rleTable, {0, 1});  // an end of bitmap at once: nothing written
    Bytes dds = DdsArgb(small, 16, 16);
    dds.resize(dds.size() - 1);
    Bytes dxt = Dds(8, 12, 4, FourCC("DXT1"), 0, 0, 0, 0, 0, Bytes(8 * 5, 0));  // one block short
    std::string p3 = "P3 4000 4000 255\n1 2 3\n";
    std::string p6 = "P6 2 2 255\n" + std::string(11, 'x');
    Bytes png = PngDeclaring(Png(small, 16, 16), 8000, 8000);
    std::vector<std::pair<const char*, Bytes>> files = {
        {"tga_run_length", tgaRle}, {"tga", tgaRaw}, {"bmp", bmpRaw}, {"bmp_run_length", bmpRle},
        {"dds", dds}, {"dds_dxt1", dxt}, {"ppm_p3", Bytes(p3.begin(), p3.end())},
        {"ppm_p6", Bytes(p6.begin(), p6.end())}, {"png", png}};
    for (const auto& file : files) {
        Image image;
        std::string why;
        EXPECT_FALSE(DecodeImage(file.second.data(), file.second.size(), &image, &why)) << file.first;
        EXPECT_EQ(why, "the file is too short for the image it declares") << file.first;
        EXPECT_TRUE(image.pixels.empty()) << file.first;
    }
}

TEST(DecodeImage, RefusesFilesOfNoKnownFormat) {
    std::string text = "this is not a picture at all";
    Bytes notes(text.begin(), text.end());
    Bytes badBits = BmpFile(BmpInfo(2, 2, 7, 0, 0), Bytes(16, 0));
    Bytes badCompression = BmpFile(BmpInfo(2, 2, 24, 4, 0), Bytes(16, 0));  // an embedded JPEG: not read
    Bytes dx10 = Dds(4, 4, 4, FourCC("DX10"), 0, 0, 0, 0, 0, Bytes(64, 0));
    for (const Bytes* file : {&notes, &badBits, &badCompression, &dx10}) {
        Image image;
        std::string why;
        EXPECT_FALSE(DecodeImage(file->data(), file->size(), &image, &why));
        EXPECT_FALSE(why.empty());
    }
    Image image;
    std::string why;
    EXPECT_FALSE(DecodeImage(nullptr, 0, &image, &why));
}

}  // namespace
