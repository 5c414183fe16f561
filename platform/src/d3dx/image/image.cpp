/*
 * Holds the checks every decoder shares. Through StartImage, the dimensions are tested first, then
 * against what the file could hold, and only then are pixels placed, through the image's place or
 * in its own vector. The mask helpers turn a bit-masked channel into 0..255.
 */
#include "d3dx/image/image.h"

bool CheckImageSize(int64_t width, int64_t height, std::string* why) {
    if (width <= 0 || height <= 0) return Fail(why, "the image has no pixels");
    // Each side is checked before the product is formed, so the product cannot overflow. For
    // example, 8192 x 8192 equals kMaxImagePixels and passes, while 16384 x 8192 fails.
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
        return Fail(why, "the image's dimensions are too large");
    return true;
}

bool CheckImage(int64_t width, int64_t height, uint64_t most, std::string* why) {
    if (!CheckImageSize(width, height, why)) return false;
    if (uint64_t(width) * uint64_t(height) > most) return Fail(why, "the file is too short for the image it declares");
    return true;
}

bool PlaceImage(int width, int height, Image* out, std::string* why) {
    out->width = width;
    out->height = height;
    if (out->place) {
        // A null target means the place refused, and the reason is whatever the place wrote.
        out->target = out->place(out->placeContext, width, height, why);
        return out->target != nullptr;
    }
    out->pixels.assign(size_t(width) * size_t(height), 0xFF000000u);
    out->target = out->pixels.data();
    return true;
}

bool StartImage(int64_t width, int64_t height, uint64_t most, Image* out, std::string* why) {
    return CheckImage(width, height, most, why) && PlaceImage(int(width), int(height), out, why);
}

MaskChannel MakeMaskChannel(uint32_t mask) {
    MaskChannel channel;
    channel.mask = mask;
    if (mask == 0) return channel;
    // Counts the mask's trailing zero bits; a zero mask would never end this loop, hence the early
    // return. For example, mask 0x7E0 gives shift 5 and max 63.
    while (!(mask & 1)) {
        mask >>= 1;
        channel.shift++;
    }
    channel.max = mask;
    return channel;
}

uint32_t ReadMaskChannel(const MaskChannel& channel, uint32_t value, uint32_t otherwise) {
    if (channel.mask == 0) return otherwise;
    uint64_t v = (value & channel.mask) >> channel.shift;
    // Bits above the lowest contiguous run of the mask are ignored by the cap.
    if (v > channel.max) v = channel.max;
    // Rounds to nearest. With max 63, a value of 32 gives (8160 + 31) / 63 = 130. The empty-mask
    // return above also keeps max from being zero here.
    return uint32_t((v * 255 + channel.max / 2) / channel.max);
}
