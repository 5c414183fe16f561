// A 24-bit Windows bitmap, as the generator writes its textures.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// pixelsTopFirst holds width x height colours 0x00RRGGBB (alpha ignored),
// top row first; the file stores its rows bottom-up, each padded to 4 bytes.
std::vector<uint8_t> EncodeBmp24(int width, int height, const std::vector<uint32_t>& pixelsTopFirst);
