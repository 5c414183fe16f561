// A decoded picture, and what every image decoder shares.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Where a decoder puts a picture once its header has given the size: memory
// for width x height pixels, which the decoder writes every one of, or null
// with a reason.
typedef uint32_t* (*ImagePlace)(void* context, int width, int height, std::string* why);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first, when no place is given
    ImagePlace place = nullptr;
    void* placeContext = nullptr;
    uint32_t* target = nullptr;    // where the decoder writes: the place's memory, or 'pixels'
};

// The largest picture any decoder accepts: no side above this, and no more
// pixels than kMaxImagePixels in all.
constexpr int64_t kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t(1) << 26;

// False with a reason when a header's dimensions are zero, negative or absurd.
bool CheckImageSize(int64_t width, int64_t height, std::string* why);
// Checks the dimensions, and that the file can hold the picture: 'most' is the
// largest number of pixels its data could give (exactly what it holds when
// uncompressed, its best ratio when compressed).
bool CheckImage(int64_t width, int64_t height, uint64_t most, std::string* why);
// Gives the picture its pixels: from the image's place, or kept in the image
// (opaque black there) when it has none.
bool PlaceImage(int width, int height, Image* out, std::string* why);
// Both: only once the header is found consistent with the file are the pixels
// had, so a header that claims more than its file is refused at once.
bool StartImage(int64_t width, int64_t height, uint64_t most, Image* out, std::string* why);

inline bool Fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

inline uint32_t ReadLe16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
inline uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint32_t PackArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// One colour channel described by a bit mask, as BMP and DDS store them.
struct MaskChannel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;  // the channel's largest value once shifted down
};
MaskChannel MakeMaskChannel(uint32_t mask);
// The channel's value in 0..255; 'otherwise' when the mask is empty.
uint32_t ReadMaskChannel(const MaskChannel& channel, uint32_t value, uint32_t otherwise);
