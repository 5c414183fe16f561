// Files as image encoders write them, decoded to the pixels common decoders
// give: PNG at every depth and colour type, interlaced or not, whatever its
// colour-space chunks say; JPEG arithmetic coded, or with the damage libjpeg
// warns of and reads past.
#include <gtest/gtest.h>
#include "d3dx/image/decode.h"
#include "unit/image_cases.h"
#include "unit/image_fixtures.h"

using namespace fixtures;

namespace {

// Every Adam7 pass has pixels in a picture this size, some only in part.
constexpr int kWidth = 11, kHeight = 9;

// An 8-bit level for every pixel and channel, unlike its neighbours'.
uint32_t Level(int x, int y, int channel) { return uint32_t(x * 47 + y * 89 + channel * 61 + 13) & 255; }

Bytes Be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

// Samples packed into rows as PNG stores them, from the high bit.
struct RowWriter {
    Bytes rows;
    uint32_t bits = 0;
    int held = 0;
    void Put(uint32_t sample, int depth) {
        bits = bits << depth | sample;
        for (held += depth; held >= 8; held -= 8) rows.push_back(uint8_t(bits >> (held - 8)));
        bits &= (1u << held) - 1;
    }
    void EndRow() {
        if (held) rows.push_back(uint8_t(bits << (8 - held)));
        bits = 0, held = 0;
    }
};

// A picture of kWidth x kHeight stored at 'depth' bits in the colour type,
// with what each sample stands for at 8 bits: below 8 bits the sample scaled
// to 255; at 16 bits a sample whose high byte is the level and whose low byte
// differs from it by less than 64, so that the high byte and libpng's rounding
// read the same level, and a swap of the two bytes shows. A palette's second
// half is opaque, past its transparency.
DecodeCase StoredPng(const std::string& name, int colorType, int depth, bool interlaced) {
    static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    PngLayout layout;
    layout.depth = depth, layout.colorType = colorType, layout.interlaced = interlaced;
    Pixels colors;
    for (int i = 0; colorType == PNG_COLOR_TYPE_PALETTE && i < 1 << depth; i++) {
        uint32_t r = uint32_t(i * 37 + 5) & 255, g = uint32_t(i * 91 + 17) & 255, b = uint32_t(255 - i * 13) & 255;
        bool keyed = i < (1 << depth) / 2;
        uint32_t a = keyed ? uint32_t(i * 60 + 15) & 255 : 255;
        Append(&layout.palette, {uint8_t(r), uint8_t(g), uint8_t(b)});
        if (keyed) layout.alphas.push_back(uint8_t(a));
        colors.push_back(Argb(a, r, g, b));
    }
    RowWriter writer;
    Pixels expected;
    for (int y = 0; y < kHeight; y++) {
        for (int x = 0; x < kWidth; x++) {
            uint32_t max = (1u << depth) - 1, seen[4] = {0, 0, 0, 255};  // the palette index, or the levels
            for (int c = 0; c < kChannels[colorType]; c++) {
                uint32_t level = Level(x, y, c), sample;
                if (colorType == PNG_COLOR_TYPE_PALETTE) sample = seen[c] = level & max;
                else if (depth == 16) sample = level << 8 | (level ^ 0x3F), seen[c] = level;
                else sample = level >> (8 - depth), seen[c] = sample * 255 / max;
                writer.Put(sample, depth);
            }
            uint32_t grey = seen[0];
            switch (colorType) {
                case PNG_COLOR_TYPE_PALETTE: expected.push_back(colors[seen[0]]); break;
                case PNG_COLOR_TYPE_GRAY: expected.push_back(Argb(255, grey, grey, grey)); break;
                case PNG_COLOR_TYPE_GRAY_ALPHA: expected.push_back(Argb(seen[1], grey, grey, grey)); break;
                default: expected.push_back(Argb(seen[3], seen[0], seen[1], seen[2])); break;
            }
        }
        writer.EndRow();
    }
    return {name + (interlaced ? "_adam7" : ""), PngStored(writer.rows, kWidth, kHeight, layout), kWidth, kHeight,
            expected, 0};
}

// A profile header of the kind encoders embed (display class, RGB, no tags),
// named and stored as the iCCP chunk holds it (not packed: libpng passes over
// a chunk shorter than 92 bytes).
Bytes IccChunk() {
    Bytes profile = Be32(132);
    Append(&profile, Be32(0));
    Append(&profile, Be32(0x02100000));
    Append(&profile, {'m', 'n', 't', 'r', 'R', 'G', 'B', ' ', 'X', 'Y', 'Z', ' '});
    profile.resize(36, 0);
    Append(&profile, {'a', 'c', 's', 'p'});
    profile.resize(68, 0);
    for (uint32_t v : {0xF6D6u, 0x10000u, 0xD32Du}) Append(&profile, Be32(v));  // the D50 white
    profile.resize(132, 0);
    uLongf size = compressBound(uLong(profile.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, profile.data(), uLong(profile.size()), 0);
    packed.resize(size);
    std::string name = "ICC profile";
    Bytes data(name.begin(), name.end());
    Append(&data, {0, 0});
    Append(&data, packed);
    return data;
}

Pixels Decoded(const Bytes& file) {
    Image image;
    std::string why;
    EXPECT_TRUE(DecodeImage(file.data(), file.size(), &image, &why)) << why;
    return image.pixels;
}

std::vector<DecodeCase> PngCases() {
    std::vector<DecodeCase> cases;
    cases.push_back({"grey16_one_pixel_0x8080", PngStored({0x80, 0x80}, 1, 1, {16, PNG_COLOR_TYPE_GRAY, false, {}, {}}), 1, 1,
                     {0xFF808080}, 0});
    struct Stored {
        const char* name;
        int colorType;
        std::vector<int> depths;
    } stored[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},
        {"grey_alpha", PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
        {"rgb", PNG_COLOR_TYPE_RGB, {8, 16}},
        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}},
        {"palette_with_transparency", PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},
    };
    for (const Stored& s : stored)
        for (int depth : s.depths)
            for (bool interlaced : {false, true})
                cases.push_back(StoredPng(s.name + std::to_string(depth), s.colorType, depth, interlaced));

    // Colour-space chunks leave the samples as they are.
    struct Chunk {
        const char* name;
        const char* type;
        Bytes data;
    } chunks[] = {
        {"gamma_1", "gAMA", Be32(100000)},
        {"gamma_0_5", "gAMA", Be32(50000)},
        {"srgb", "sRGB", {0}},
        {"icc_profile", "iCCP", IccChunk()},
        {"chromaticities", "cHRM", {}},
    };
    for (uint32_t v : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u}) Append(&chunks[4].data, Be32(v));
    for (const Chunk& chunk : chunks) {
        for (int depth : {8, 16}) {
            DecodeCase c = StoredPng("rgb" + std::to_string(depth) + "_" + chunk.name, PNG_COLOR_TYPE_RGB, depth, false);
            c.file = WithChunk(c.file, "IDAT", chunk.type, chunk.data);
            cases.push_back(c);
        }
    }
    return cases;
}

std::vector<DecodeCase> JpegCases() {
    std::vector<DecodeCase> cases;
    // 256 x 256 of flat grey in about 125 bytes: well under a bit a block.
    JpegCoding arithmetic;
    arithmetic.arithmetic = arithmetic.grey = true;
    Pixels flat(256 * 256, 0xFF606060);
    cases.push_back({"jpeg_arithmetic_flat_grey", Jpeg(flat, 256, 256, 75, arithmetic), 256, 256, flat, 1});

    // Two stray bytes before the frame header: libjpeg warns, skips them and
    // reads the file it would have read without them.
    Bytes clean = Jpeg(Pattern(24, 16), 24, 16, 90);
    Bytes stray = clean;
    for (size_t i = 2; i + 1 < stray.size(); i++) {
        if (stray[i] == 0xFF && stray[i + 1] == 0xC0) {
            stray.insert(stray.begin() + long(i), {0x12, 0x34});
            break;
        }
    }
    cases.push_back({"jpeg_two_stray_bytes_between_markers", stray, 24, 16, Decoded(clean), 0});
    return cases;
}

std::vector<DecodeCase> AllCases() {
    std::vector<DecodeCase> all = PngCases();
    for (const DecodeCase& c : JpegCases()) all.push_back(c);
    return all;
}

class EncoderFile : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(EncoderFile, DecodesToThePixelsCommonDecodersGive) { ExpectThePicture(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Files, EncoderFile, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

// A scan whose coded data stops short of its end, the end of image following,
// reads as libjpeg reads it: it warns, and the blocks past the data are flat
// mid grey. A file cut short, whose end of image never comes, fails, as it
// does on the platform; so does one damaged in its headers.
TEST(DecodeJpeg, AScanCutShortReadsFlatButAFileCutShortFails) {
    Pixels p = Pattern(16, 64);
    JpegCoding grey;
    grey.grey = true;
    Bytes file = Jpeg(p, 16, 64, 90, grey);
    Pixels whole = Decoded(file);
    size_t data = 0;  // where the coded data begins, past the scan header
    for (size_t i = 2; i + 3 < file.size() && !data; i++)
        if (file[i] == 0xFF && file[i + 1] == 0xDA) data = i + 2 + (size_t(file[i + 2]) << 8 | file[i + 3]);
    ASSERT_GT(data, 0u);
    Bytes half(file.begin(), file.begin() + long(data + (file.size() - data) / 2));
    Append(&half, {0xFF, 0xD9});
    Pixels cut = Decoded(half);
    ASSERT_EQ(cut.size(), whole.size());
    for (size_t i = 0; i < 16 * 8; i++) EXPECT_EQ(cut[i], whole[i]) << "top row of blocks, pixel " << i;
    for (size_t i = 16 * 56; i < cut.size(); i++) EXPECT_EQ(cut[i], 0xFF808080u) << "bottom row of blocks, pixel " << i;

    Image image;
    std::string why;
    for (size_t length = 0; length < file.size(); length++)
        EXPECT_FALSE(DecodeJpeg(file.data(), length, &image, &why)) << length;
    Bytes damaged = file;
    for (size_t i = 20; i < 200 && i < damaged.size(); i++) damaged[i] = 0xFF;
    EXPECT_FALSE(DecodeImage(damaged.data(), damaged.size(), &image, &why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
