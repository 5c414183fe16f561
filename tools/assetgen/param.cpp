// "param.qvd": two players on one keyboard.
// Player 1: W thrust, D right, A left, S fire.
// Player 2: Up thrust, Right right, Left left, Down fire.
#include "assetgen.h"

namespace {

const uint8_t kKeyW = 0x57, kKeyA = 0x41, kKeyS = 0x53, kKeyD = 0x44;
const uint8_t kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27, kKeyDown = 0x28;

const uint32_t kViewWidth = 640;    // two stacked 640 x 400 views fit a 1080-line screen
const uint32_t kViewHeight = 400;
const uint32_t kStartingEnergy = 5; // fifty hits: a game of a few minutes
const uint32_t kAmbientLevel = 80;

void PutBigEndian32(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.push_back(uint8_t(value >> 24));
    bytes.push_back(uint8_t(value >> 16));
    bytes.push_back(uint8_t(value >> 8));
    bytes.push_back(uint8_t(value));
}

}  // namespace

bool WriteParameterFile(const std::string& folder) {
    std::vector<uint8_t> bytes = {kKeyW, 0, kKeyD, kKeyA, kKeyS,
                                  kKeyUp, 0, kKeyRight, kKeyLeft, kKeyDown};
    PutBigEndian32(bytes, kViewWidth);
    PutBigEndian32(bytes, kViewHeight);
    PutBigEndian32(bytes, kStartingEnergy);
    PutBigEndian32(bytes, kAmbientLevel);
    return WriteAssetFile(folder, "param.qvd", bytes);
}
