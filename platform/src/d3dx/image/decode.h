// Image decoding: the format is told by the file's content, not its name.
#pragma once
#include "d3dx/image/image.h"

bool DecodeBmp(const uint8_t* data, size_t size, Image* out, std::string* why);
bool DecodePpm(const uint8_t* data, size_t size, Image* out, std::string* why);
bool DecodeTga(const uint8_t* data, size_t size, Image* out, std::string* why);
bool DecodeDds(const uint8_t* data, size_t size, Image* out, std::string* why);
bool DecodePng(const uint8_t* data, size_t size, Image* out, std::string* why);
bool DecodeJpeg(const uint8_t* data, size_t size, Image* out, std::string* why);

// Recognises the format and decodes with its decoder. What a decoder holds
// while it decodes is counted in the process's budget; when it would pass it,
// std::bad_alloc is thrown, as running out of memory does.
bool DecodeImage(const uint8_t* data, size_t size, Image* out, std::string* why);
