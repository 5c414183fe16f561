// The generated effect textures, read back as the texture loader reads them:
// the glow is bright in the middle and black at its rim, the four lightning
// frames are blue-white bolts on black, each frame different.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include "d3dx/image/decode.h"
#include "fakes/data_folder.h"

namespace {

Image LoadDataImage(const std::string& name) {
    std::string path = DataFile(name);
    Image image;
    FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_TRUE(file) << path << " is missing: build the assets target first";
    if (!file) return image;
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    std::string why;
    EXPECT_TRUE(DecodeImage(bytes.data(), bytes.size(), &image, &why)) << path << ": " << why;
    return image;
}

bool BorderIsBlack(const Image& image) {
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++)
            if ((x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1) &&
                (image.pixels[size_t(y) * image.width + x] & 0xFFFFFF) != 0)
                return false;
    return true;
}

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 255; }

TEST(EffectTextures, GlowIsBrightInTheMiddleAndBlackAtItsRim) {
    Image glow = LoadDataImage("glow.bmp");
    ASSERT_GT(glow.width, 8);
    EXPECT_TRUE(BorderIsBlack(glow));
    uint32_t centre = glow.pixels[size_t(glow.height / 2) * glow.width + glow.width / 2];
    EXPECT_GE(Channel(centre, 16), 230u);  // warm white: red strongest, blue weakest
    EXPECT_GE(Channel(centre, 8), 200u);
    EXPECT_GE(Channel(centre, 16), Channel(centre, 0));
    // It fades all the way out along the way from centre to edge.
    uint32_t previous = 256;
    for (int x = glow.width / 2; x < glow.width; x++) {
        uint32_t red = Channel(glow.pixels[size_t(glow.height / 2) * glow.width + x], 16);
        EXPECT_LE(red, previous);
        previous = red;
    }
}

TEST(EffectTextures, LightningFramesAreBoltsOnBlackAndAllDiffer) {
    std::vector<Image> frames;
    for (int i = 1; i <= 4; i++) frames.push_back(LoadDataImage("eclairs" + std::to_string(i) + ".bmp"));
    for (const Image& frame : frames) {
        ASSERT_GT(frame.width, 8);
        EXPECT_TRUE(BorderIsBlack(frame));
        size_t lit = 0, black = 0;
        for (uint32_t c : frame.pixels) {
            if ((c & 0xFFFFFF) == 0) black++;
            else lit++;
            EXPECT_GE(Channel(c, 0), Channel(c, 16));  // blue-white, never red
        }
        EXPECT_GT(lit, frame.pixels.size() / 50);
        EXPECT_GT(black, frame.pixels.size() / 2);
    }
    for (size_t a = 0; a < frames.size(); a++)
        for (size_t b = a + 1; b < frames.size(); b++) EXPECT_NE(frames[a].pixels, frames[b].pixels) << a << " " << b;
}

}  // namespace
