// Fuzzes the texture loader's decoding: the format told by the content, then
// that format's decoder, as D3DXCreateTextureFromFileA does with a file's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include "d3dx/image/decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Image image;
    std::string why;
    if (DecodeImage(data, size, &image, &why) &&
        image.pixels.size() != size_t(image.width) * size_t(image.height))
        __builtin_trap();  // a decoded picture is always whole
    return 0;
}
