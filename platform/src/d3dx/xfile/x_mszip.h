// MSZip, the compression of "tzip" and "bzip" .x files: after the header, the
// size of the whole file once inflated (32 bits), then blocks of a 16-bit
// inflated size, a 16-bit packed size that counts the "CK" signature, "CK" and
// raw deflate data whose history runs on from the block before.
#pragma once
#include <cstdint>
#include <string>
#include "com/budget.h"

namespace standin {

// Inflates the bytes after the 16-byte header into *body (the file's text or
// binary body); false with *why set when a block is damaged.
bool InflateMsZip(const uint8_t* begin, const uint8_t* end, BudgetVector<uint8_t>* body, std::string* why);

}  // namespace standin
