// A .x file compressed as the platform's MSZip files are.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace fakes {

// MSZip: after the header ("bzip" or "tzip"), the whole file's size once
// uncompressed, then blocks of at most 32 KB (or blockSize): the block's size
// uncompressed, its size compressed with the "CK" signature, "CK" and the
// deflated bytes.
inline std::vector<uint8_t> MsZipFile(const std::vector<uint8_t>& file, size_t blockSize = 32768) {
    std::vector<uint8_t> out(file.begin(), file.begin() + 16);
    bool binary = std::memcmp(file.data() + 8, "bin ", 4) == 0;
    std::memcpy(out.data() + 8, binary ? "bzip" : "tzip", 4);
    auto put16 = [&](uint32_t v) { out.push_back(v & 0xff); out.push_back((v >> 8) & 0xff); };
    uint32_t total = static_cast<uint32_t>(file.size());
    for (int i = 0; i < 4; ++i) out.push_back((total >> (8 * i)) & 0xff);
    z_stream z = {};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    for (size_t at = 16; at < file.size(); at += blockSize) {
        size_t length = std::min<size_t>(blockSize, file.size() - at);
        std::vector<uint8_t> packed(length + 1024);
        z.next_in = const_cast<Bytef*>(file.data() + at);
        z.avail_in = static_cast<uInt>(length);
        z.next_out = packed.data();
        z.avail_out = static_cast<uInt>(packed.size());
        bool last = at + length >= file.size();
        deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        size_t made = packed.size() - z.avail_out;
        put16(static_cast<uint32_t>(length));
        put16(static_cast<uint32_t>(made + 2));
        out.push_back('C');
        out.push_back('K');
        out.insert(out.end(), packed.begin(), packed.begin() + made);
    }
    deflateEnd(&z);
    return out;
}

}  // namespace fakes
