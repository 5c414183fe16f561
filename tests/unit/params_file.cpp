// The parameter file: its layout, its big-endian values, the ambient colour's carry,
// and a short or missing file. Each test runs in a folder of its own.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>
#include <gtest/gtest.h>
#include "app/params.h"
#include "game/records.h"

namespace {

class ParameterFileTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's to create a new private folder, so tests never share a
        // parameter file.
        char name[] = "/tmp/params_test_XXXXXX";
        ASSERT_TRUE(mkdtemp(name));
        folder = name;
        char here[4096];
        ASSERT_TRUE(getcwd(here, sizeof(here)));
        previous = here;
        ASSERT_EQ(chdir(folder.c_str()), 0);
        // The globals are zeroed so that each test sees only what the loader stored.
        g_KeyThrust1 = g_KeySteerRight1 = g_KeySteerLeft1 = g_KeyFire1 = 0;
        g_KeyThrust2 = g_KeySteerRight2 = g_KeySteerLeft2 = g_KeyFire2 = 0;
        g_ViewWidth = g_ViewHeight = 0;
        g_AmbientColor = 0;
    }
    void TearDown() override {
        // The file is removed first because rmdir only removes an empty folder.
        std::remove("param.qvd");
        ASSERT_EQ(chdir(previous.c_str()), 0);
        rmdir(folder.c_str());
    }

    void Write(const std::vector<unsigned char>& bytes) {
        FILE* file = std::fopen("param.qvd", "wb");
        ASSERT_TRUE(file);
        // An empty vector writes nothing, which leaves a zero-length file.
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    // Layout: bytes 0, 2, 3 and 4 are player 1's thrust, steer-right, steer-left and fire keys.
    // Bytes 5, 7, 8 and 9 are player 2's. Bytes 1 and 6 are not read. Then come width, height,
    // energy and ambient as 32-bit big-endian values, 26 bytes in all.
    static std::vector<unsigned char> File(unsigned width, unsigned height, unsigned energy, unsigned ambient) {
        std::vector<unsigned char> bytes = {'W', 0xAA, 'D', 'A', ' ', 0x26, 0xBB, 0x27, 0x25, 0x28};
        for (unsigned value : {width, height, energy, ambient}) {
            // Shifts 24, 16, 8, 0 write the most significant byte first.
            for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back((unsigned char)(value >> shift));
        }
        return bytes;
    }

    std::string folder;
    std::string previous;
    PlayerState player1 = {};
    PlayerState player2 = {};
};

TEST_F(ParameterFileTest, KeysSizesEnergyAndAmbient) {
    Write(File(640, 480, 3, 64));
    ASSERT_EQ(LoadParameterFile(&player1, &player2), 0);
    EXPECT_EQ(g_KeyThrust1, 'W');
    EXPECT_EQ(g_KeySteerRight1, 'D');
    EXPECT_EQ(g_KeySteerLeft1, 'A');
    EXPECT_EQ(g_KeyFire1, ' ');
    EXPECT_EQ(g_KeyThrust2, 0x26);
    EXPECT_EQ(g_KeySteerRight2, 0x27);
    EXPECT_EQ(g_KeySteerLeft2, 0x25);
    EXPECT_EQ(g_KeyFire2, 0x28);
    EXPECT_EQ(g_ViewWidth, 640u);
    EXPECT_EQ(g_ViewHeight, 480u);
    EXPECT_EQ(player1.energy, 3.0f);
    EXPECT_EQ(player2.energy, 3.0f);
    // A level of 64 is repeated into each of the three low bytes.
    EXPECT_EQ(g_AmbientColor, 0x00404040u);
}

TEST_F(ParameterFileTest, AmbientLevels) {
    const struct {
        unsigned level;
        D3DCOLOR colour;
    } cases[] = {{0, 0}, {255, 0x00FFFFFF}, {256, 0x01010100}, {0x01000000, 0x01000000},
                 {0xFFFFFFFF, 0xFFFEFEFF}};
    for (const auto& c : cases) {
        Write(File(1, 1, 1, c.level));
        ASSERT_EQ(LoadParameterFile(&player1, &player2), 0);
        EXPECT_EQ(g_AmbientColor, c.colour) << c.level;
    }
}

TEST_F(ParameterFileTest, BigEndianValues) {
    Write(File(0x00000280, 0x01020304, 0x01000001, 0));
    ASSERT_EQ(LoadParameterFile(&player1, &player2), 0);
    // 0x00000280 read most significant byte first is 640.
    EXPECT_EQ(g_ViewWidth, 640u);
    EXPECT_EQ(g_ViewHeight, 0x01020304u);
    EXPECT_EQ(player1.energy, 16777216.0f);  // 2^24 + 1 rounds to the nearest float
}

// The starting energy is the unsigned 32-bit value as the nearest float, the same
// for both players: from 2^31 up it stays a large positive energy.
TEST_F(ParameterFileTest, EnergyIsTheUnsignedValueAsTheNearestFloat) {
    const struct {
        unsigned value;
        float energy;
    } cases[] = {{0, 0.0f},
                 {0x7FFFFFFF, 2147483648.0f},
                 {0x80000000, 2147483648.0f},
                 {0x80000081, 2147483904.0f},  // 2^31 + 129: the floats there are 256 apart
                 {0xFFFFFFFF, 4294967296.0f}};
    for (const auto& c : cases) {
        Write(File(1, 1, c.value, 0));
        ASSERT_EQ(LoadParameterFile(&player1, &player2), 0);
        EXPECT_EQ(player1.energy, c.energy) << std::hex << c.value;
        EXPECT_EQ(player2.energy, c.energy) << std::hex << c.value;
    }
}

TEST_F(ParameterFileTest, IgnoredBytesAndTrailingBytesChangeNothing) {
    std::vector<unsigned char> bytes = File(800, 600, 5, 10);
    bytes[1] = 0x00;
    bytes[6] = 0xFF;
    bytes.push_back(0x99);
    bytes.push_back(0x98);
    Write(bytes);
    ASSERT_EQ(LoadParameterFile(&player1, &player2), 0);
    EXPECT_EQ(g_KeySteerRight1, 'D');
    EXPECT_EQ(g_KeySteerRight2, 0x27);
    EXPECT_EQ(g_AmbientColor, 0x000A0A0Au);
}

TEST_F(ParameterFileTest, ShortFileFailsAndStoresNothing) {
    std::vector<unsigned char> bytes = File(640, 480, 3, 64);
    // Dropping the last byte leaves the ambient value one byte short.
    bytes.pop_back();
    Write(bytes);
    player1.energy = player2.energy = -1;
    // The test expects the call to fail without storing even the keys and sizes that precede the
    // missing byte.
    EXPECT_EQ(LoadParameterFile(&player1, &player2), E_FAIL);
    EXPECT_EQ(g_KeyThrust1, 0);
    EXPECT_EQ(g_ViewWidth, 0u);
    EXPECT_EQ(g_ViewHeight, 0u);
    EXPECT_EQ(player1.energy, -1.0f);
    EXPECT_EQ(g_AmbientColor, 0u);
}

TEST_F(ParameterFileTest, EmptyAndMissingFilesFail) {
    // A file that exists but is empty fails the same way as one that is absent.
    Write({});
    EXPECT_EQ(LoadParameterFile(&player1, &player2), E_FAIL);
    std::remove("param.qvd");
    EXPECT_EQ(LoadParameterFile(&player1, &player2), E_FAIL);
    EXPECT_EQ(g_ViewWidth, 0u);
}

TEST(ReadBigEndian32, MostSignificantByteFirst) {
    FILE* stream = std::tmpfile();
    ASSERT_TRUE(stream);
    const unsigned char bytes[] = {0x12, 0x34, 0x56, 0x78, 0xFF, 0x00, 0x00, 0x01};
    std::fwrite(bytes, 1, sizeof(bytes), stream);
    std::rewind(stream);
    // Each call consumes four bytes. The second value keeps its top bit as a large unsigned
    // number.
    EXPECT_EQ(ReadBigEndian32(stream), 0x12345678u);
    EXPECT_EQ(ReadBigEndian32(stream), 0xFF000001u);
    std::fclose(stream);
}

}  // namespace
