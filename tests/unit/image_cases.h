// A file and the picture it must decode to, as the image decoders' tables
// hold them.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include "d3dx/image/decode.h"
#include "unit/image_fixtures.h"

struct DecodeCase {
    std::string name;
    fixtures::Bytes file;
    int width, height;
    fixtures::Pixels expected;
    int tolerance = 0;  // levels each channel may be off by
};

inline void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// Decodes the file and compares every pixel with the picture, top row first.
inline void ExpectThePicture(const DecodeCase& c) {
    Image image;
    std::string why;
    ASSERT_TRUE(DecodeImage(c.file.data(), c.file.size(), &image, &why)) << why;
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    ASSERT_EQ(image.pixels.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); i++) {
        uint32_t got = image.pixels[i], want = c.expected[i];
        int off = 0;
        for (int shift : {24, 16, 8, 0}) off = std::max(off, std::abs(int((got >> shift) & 255) - int((want >> shift) & 255)));
        EXPECT_LE(off, c.tolerance) << "pixel " << i % c.width << ", " << i / c.width << std::hex << ": " << got
                                    << " for " << want;
    }
}
