// The generated sounds: the music loops without a click, nothing clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>
#include "fakes/data_folder.h"

namespace {

// Holds only the fields ReadWave takes from the fmt chunk, plus the data chunk's bytes read as
// signed 16-bit values.
struct Wave {
    unsigned rate = 0;
    unsigned channels = 0;
    unsigned bits = 0;
    std::vector<int> samples;
};

// Assembles `bytes` bytes from b[at] onward, least significant first: {0x44, 0xAC} with bytes = 2
// gives 0xAC44 = 44100. The caller must keep at + bytes within b.
unsigned Little(const std::vector<unsigned char>& b, size_t at, int bytes) {
    unsigned value = 0;
    for (int i = 0; i < bytes; ++i) value |= (unsigned)b[at + i] << (8 * i);
    return value;
}

bool ReadWave(const std::string& path, Wave* wave) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::vector<unsigned char> bytes;
    unsigned char block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
    std::fclose(file);
    // Checks only the RIFF tag, not the form type behind the size.
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF") return false;
    // Chunks start at 12, behind the RIFF tag, its size and the form type. The walk stops when
    // fewer than 8 header bytes remain.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id(bytes.begin() + at, bytes.begin() + at + 4);
        size_t size = Little(bytes, at + 4, 4);
        // A chunk stating more bytes than the file holds makes the whole read fail.
        if (at + 8 + size > bytes.size()) return false;
        if (id == "fmt ") {
            // Offsets count from the chunk header: channels sit at data byte 2, the rate at 4 and
            // bits per sample at 14.
            wave->channels = Little(bytes, at + 10, 2);
            wave->rate = Little(bytes, at + 12, 4);
            wave->bits = Little(bytes, at + 22, 2);
        } else if (id == "data") {
            // Every two bytes become one signed sample, whatever bits says; an odd last byte is
            // dropped.
            for (size_t i = 0; i + 1 < size; i += 2)
                wave->samples.push_back((int)(int16_t)Little(bytes, at + 8 + i, 2));
        }
        // An odd chunk size is followed by one pad byte.
        at += 8 + size + (size & 1);
    }
    return true;
}

TEST(GeneratedSounds, AreMono16BitAndBelowClipping) {
    for (const char* name : {"missi.wav", "musik.wav", "impact.wav", "accel.wav", "decel.wav", "elec.wav"}) {
        Wave wave;
        ASSERT_TRUE(ReadWave(DataFile(name), &wave)) << name;
        EXPECT_EQ(wave.channels, 1u) << name;
        EXPECT_EQ(wave.bits, 16u) << name;
        EXPECT_TRUE(wave.rate == 22050 || wave.rate == 44100) << name;
        ASSERT_FALSE(wave.samples.empty()) << name;
        int peak = 0;
        for (int sample : wave.samples) peak = std::max(peak, std::abs(sample));
        // Peaks must stay below 32000, short of the 16-bit limit, yet above 8000.
        EXPECT_LT(peak, 32000) << name;
        EXPECT_GT(peak, 8000) << name << " is too quiet";
    }
}

TEST(GeneratedSounds, MusicLoopsSmoothly) {
    Wave music;
    ASSERT_TRUE(ReadWave(DataFile("musik.wav"), &music));
    ASSERT_GT(music.rate, 0u);
    // The sounds are mono, so each sample is one frame: 441000 samples at 22050 per second make 20
    // seconds.
    double seconds = (double)music.samples.size() / music.rate;
    EXPECT_GE(seconds, 10.0);
    EXPECT_LE(seconds, 30.0);
    const std::vector<int>& s = music.samples;
    size_t n = s.size();
    ASSERT_GT(n, 2u);
    // Across the loop point the wave goes on as it does between any two samples.
    EXPECT_LE(std::abs(s[0] - s[n - 1]), 300);
    // Compares the step into the last sample with the step out of the first, so the slope also
    // carries across the loop.
    int slopeAtEnd = s[n - 1] - s[n - 2];
    int slopeAtStart = s[1] - s[0];
    EXPECT_LE(std::abs(slopeAtStart - slopeAtEnd), 300);
}

}  // namespace
