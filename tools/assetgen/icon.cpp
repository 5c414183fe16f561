// The program's icon, "vellomandry.ico": 32 x 32 pixels in 16 colours, a ship
// climbing out of the maze with its engines lit.
#include <cstring>
#include "assetgen.h"

namespace {

constexpr int kSize = 32;

// The 16 colours, as red, green, blue.
const uint8_t kPalette[16][3] = {
    {0, 0, 0},       {16, 20, 56},   {56, 72, 128},  {104, 128, 192}, {200, 204, 212}, {250, 250, 250},
    {64, 200, 240},  {255, 128, 0},  {255, 224, 64}, {96, 96, 104},   {200, 32, 32},   {0, 128, 64},
    {128, 0, 128},   {128, 128, 0},  {0, 0, 255},    {255, 0, 255},
};

// The maze's walls seen from above: '#' a wall, '.' the floor, one character per 4 x 4 pixels.
const char* const kMaze[8] = {
    "########",
    "#...#..#",
    "#.#.#.##",
    "#.#...##",
    "#.###..#",
    "#...#.##",
    "##.....#",
    "########",
};

// The ship, pointing up: one character per pixel, '.' leaves the maze showing.
const char* const kShip[16] = {
    ".......55.......", "......5445......", "......4664......", ".....446644.....",
    ".....446644.....", "....44466444....", "....44444444....", "...4444444444...",
    "..444494494444..", ".44449444494444.", "4444944444494444", "4449.444444.9444",
    "449..499994..944", "49...4....4...94", ".....8....8.....", ".....7....7.....",
};

uint8_t PictureIndex(int x, int y) {
    uint8_t index = 1;
    char cell = kMaze[y / 4][x / 4];
    if (cell == '#') index = (x % 4 == 0 || y % 4 == 0) ? 3 : 2;
    int sx = x - 8, sy = y - 9;
    if (sx >= 0 && sx < 16 && sy >= 0 && sy < 16 && kShip[sy][sx] != '.') index = kShip[sy][sx] - '0';
    if (y >= 25 && y <= 27 && (x == 13 || x == 18)) index = y == 25 ? 8 : 7;  // the engine flames
    return index;
}

void Put16(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.push_back(value & 0xFF);
    bytes.push_back((value >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& bytes, uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

}  // namespace

bool WriteIcon(const std::string& folder) {
    const uint32_t colourBytes = kSize * kSize / 2, maskBytes = kSize * 4;
    const uint32_t imageBytes = 40 + 16 * 4 + colourBytes + maskBytes;
    std::vector<uint8_t> bytes;
    // The icon directory with its one entry.
    Put16(bytes, 0);
    Put16(bytes, 1);
    Put16(bytes, 1);
    bytes.push_back(kSize);
    bytes.push_back(kSize);
    bytes.push_back(16);
    bytes.push_back(0);
    Put16(bytes, 1);
    Put16(bytes, 4);
    Put32(bytes, imageBytes);
    Put32(bytes, 6 + 16);
    // The image: its bitmap header (twice the height: colours and mask), the palette,
    // the colour rows bottom first, two pixels a byte, and the all-opaque mask.
    Put32(bytes, 40);
    Put32(bytes, kSize);
    Put32(bytes, kSize * 2);
    Put16(bytes, 1);
    Put16(bytes, 4);
    Put32(bytes, 0);
    Put32(bytes, colourBytes + maskBytes);
    Put32(bytes, 0);
    Put32(bytes, 0);
    Put32(bytes, 16);
    Put32(bytes, 0);
    for (const uint8_t* colour : kPalette) {
        bytes.push_back(colour[2]);
        bytes.push_back(colour[1]);
        bytes.push_back(colour[0]);
        bytes.push_back(0);
    }
    for (int y = kSize - 1; y >= 0; --y)
        for (int x = 0; x < kSize; x += 2) bytes.push_back((PictureIndex(x, y) << 4) | PictureIndex(x + 1, y));
    bytes.insert(bytes.end(), maskBytes, 0);
    return WriteAssetFile(folder, "vellomandry.ico", bytes);
}
