// The program's icon: the committed file is what the asset generator writes, and
// it is one 32 x 32 image in 16 colours.
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "window/window_system.h"
#include "fakes/data_folder.h"

namespace {

// A missing or unreadable file gives an empty vector rather than an error; the first test asserts
// against that.
std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

// Cuts __FILE__ at its last /tests/unit/, so /work/tests/unit/icon_file.cpp gives /work.
std::string SourceRoot() {
    std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/unit/"));
}

TEST(IconFile, CommittedIconIsWhatTheGeneratorWrites) {
    std::vector<unsigned char> generated = ReadBytes(DataFile("vellomandry.ico"));
    ASSERT_FALSE(generated.empty()) << "no generated icon in " << DataFolder();
    std::vector<unsigned char> committed = ReadBytes(SourceRoot() + "/app/vellomandry.ico");
    EXPECT_EQ(generated, committed);
}

TEST(IconFile, HoldsOneImageOf32By32In16Colours) {
    std::vector<unsigned char> bytes = ReadBytes(SourceRoot() + "/app/vellomandry.ico");
    ASSERT_GE(bytes.size(), 22u);
    EXPECT_EQ(bytes[4], 1);   // one image
    EXPECT_EQ(bytes[6], 32);  // width
    EXPECT_EQ(bytes[7], 32);  // height
    EXPECT_EQ(bytes[8], 16);  // colours
    EXPECT_EQ(bytes[12], 4);  // bits a pixel
    // The 22 is a 6-byte directory header plus one 16-byte entry. Then come a 40-byte bitmap
    // header, 16 four-byte colours (64), 32 rows of 16 bytes at 4 bits a pixel (512), and a 1-bit
    // mask of 32 rows of 4 bytes (128).
    EXPECT_EQ(bytes.size(), 22u + 40 + 64 + 512 + 128);
    standin::IconImage image;
    ASSERT_TRUE(standin::DecodeIconFile(bytes.data(), bytes.size(), &image));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    for (uint32_t pixel : image.pixels) ASSERT_EQ(pixel >> 24, 0xFFu) << "opaque";
}

TEST(IconFile, TruncatedFilesAreRefused) {
    std::vector<unsigned char> bytes = ReadBytes(SourceRoot() + "/app/vellomandry.ico");
    standin::IconImage image;
    // Lengths 0, 5 and 21 end inside the 22-byte header, 100 ends inside the colour table, and the
    // last length is one byte short of the mask.
    for (size_t length : {size_t{0}, size_t{5}, size_t{21}, size_t{100}, bytes.size() - 1})
        EXPECT_FALSE(standin::DecodeIconFile(bytes.data(), length, &image)) << length;
}

}  // namespace
