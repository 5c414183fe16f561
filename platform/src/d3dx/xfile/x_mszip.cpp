#include "d3dx/xfile/x_mszip.h"

#include <zlib.h>

namespace standin {
namespace {

const size_t kHistory = 32768;        // what deflate may refer back to
const size_t kMostPerByte = 1032;     // deflate's greatest ratio of inflated to packed bytes
const size_t kMostInflated = 256u << 20;

struct Inflater {
    z_stream z = {};
    bool ready = false;
    ~Inflater() {
        if (ready) inflateEnd(&z);
    }
};

uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// One block into its declared place at the end of *body, the inflated bytes
// before it as the history it refers to.
bool InflateBlock(z_stream* z, const uint8_t* packed, size_t packedSize, size_t size, BudgetVector<uint8_t>* body) {
    if (inflateReset(z) != Z_OK) return false;
    size_t before = body->size();
    size_t history = before < kHistory ? before : kHistory;
    if (history > 0 && inflateSetDictionary(z, body->data() + before - history, uInt(history)) != Z_OK) return false;
    body->resize(before + size);
    z->next_in = const_cast<Bytef*>(packed);
    z->avail_in = uInt(packedSize);
    z->next_out = body->data() + before;
    z->avail_out = uInt(size);
    int status = inflate(z, Z_SYNC_FLUSH);
    bool whole = z->avail_out == 0 && (status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR);
    return whole;
}

// The blocks from `at`, each header checked; with an inflater, each inflated
// onto the end of *body. *total: their inflated bytes.
bool WalkBlocks(const uint8_t* at, const uint8_t* end, z_stream* z, BudgetVector<uint8_t>* body, size_t* total,
                std::string* why) {
    *total = 0;
    while (at < end) {
        if (end - at < 6 || at[4] != 'C' || at[5] != 'K' || Word(at + 2) < 2) {
            *why = "a compressed block has no valid \"CK\" header";
            return false;
        }
        size_t size = Word(at), packed = size_t(Word(at + 2)) - 2;
        at += 6;
        if (size_t(end - at) < packed) {
            *why = "a compressed block runs past the end of the file";
            return false;
        }
        if (size > packed * kMostPerByte + 258 || *total + size > kMostInflated) {
            *why = "a compressed block declares more than it can hold";
            return false;
        }
        if (z && !InflateBlock(z, at, packed, size, body)) {
            *why = "a compressed block does not inflate to its declared size";
            return false;
        }
        *total += size;
        at += packed;
    }
    return true;
}

}  // namespace

// The blocks' sizes are summed first, so that the body is had at once and
// never moved as it grows.
bool InflateMsZip(const uint8_t* begin, const uint8_t* end, BudgetVector<uint8_t>* body, std::string* why) {
    body->clear();
    if (end - begin < 4) {
        *why = "the compressed file has no size";
        return false;
    }
    const uint8_t* at = begin + 4;  // the inflated size is not needed: each block gives its own
    size_t total = 0;
    if (!WalkBlocks(at, end, nullptr, body, &total, why)) return false;
    body->reserve(total);
    Inflater inflater;
    inflater.ready = inflateInit2(&inflater.z, -15) == Z_OK;
    if (!inflater.ready) {
        *why = "the inflater cannot start";
        return false;
    }
    return WalkBlocks(at, end, &inflater.z, body, &total, why);
}

}  // namespace standin
