#include "d3dx/xfile/x_mszip.h"

#include <cstring>

namespace standin {
namespace {

const size_t kHistory = 32768;        // what deflate may refer back to
const size_t kMostPerByte = 1032;     // deflate's greatest ratio of inflated to packed bytes
const size_t kMostInflated = 256u << 20;
const size_t kLeastDropped = 1u << 20;  // what is worth moving the history for

uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// One block's header at `at`: its inflated and packed sizes, checked.
bool BlockHeader(const uint8_t* at, const uint8_t* end, size_t total, size_t* size, size_t* packed, std::string* why) {
    if (end - at < 6 || at[4] != 'C' || at[5] != 'K' || Word(at + 2) < 2) {
        *why = "a compressed block has no valid \"CK\" header";
        return false;
    }
    *size = Word(at);
    *packed = size_t(Word(at + 2)) - 2;
    if (size_t(end - at - 6) < *packed) {
        *why = "a compressed block runs past the end of the file";
        return false;
    }
    if (*size > *packed * kMostPerByte + 258 || total + *size > kMostInflated) {
        *why = "a compressed block declares more than it can hold";
        return false;
    }
    return true;
}

}  // namespace

MsZipBody::~MsZipBody() {
    if (ready_) inflateEnd(&z_);
}

// The blocks' sizes are summed first, so that the body is had at once and
// never moves as it grows: what the tokenizer holds of it stays in place (until
// it lets go of what it has passed over).
bool MsZipBody::Open(const uint8_t* begin, const uint8_t* end, std::string* why) {
    if (end - begin < 4) {
        *why = "the compressed file has no size";
        return false;
    }
    next_ = begin + 4;  // the inflated size is not needed: each block gives its own
    packedEnd_ = end;
    total_ = 0;
    for (const uint8_t* at = next_; at < end;) {
        size_t size = 0, packed = 0;
        if (!BlockHeader(at, end, total_, &size, &packed, why)) return false;
        total_ += size;
        at += 6 + packed;
    }
    body_.reserve(total_);
    ready_ = inflateInit2(&z_, -15) == Z_OK;
    if (!ready_) *why = "the inflater cannot start";
    return ready_;
}

// The blocks into their declared places at the end of the body, the inflated
// bytes before each as the history it refers to, until one adds a byte: a file
// may hold any number of empty blocks.
bool MsZipBody::InflateNext() {
    while (next_ < packedEnd_ && why_.empty()) {
        size_t size = 0, packed = 0;
        BlockHeader(next_, packedEnd_, 0, &size, &packed, &why_);  // checked when opened
        const uint8_t* data = next_ + 6;
        next_ = data + packed;
        size_t before = body_.size();
        // An empty block has no room to copy from its history: it is not given one.
        size_t history = size == 0 ? 0 : before < kHistory ? before : kHistory;
        bool ok = inflateReset(&z_) == Z_OK &&
                  (history == 0 || inflateSetDictionary(&z_, begin() + before - history, uInt(history)) == Z_OK);
        Bytef none = 0;  // where an empty block writes, in a body that may have no room at all
        if (ok) {
            body_.resize(before + size);
            z_.next_in = const_cast<Bytef*>(data);
            z_.avail_in = uInt(packed);
            z_.next_out = size == 0 ? &none : reinterpret_cast<Bytef*>(body_.data()) + before;
            z_.avail_out = uInt(size);
            int status = inflate(&z_, Z_SYNC_FLUSH);
            ok = z_.avail_out == 0 && (status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR);
        }
        if (!ok) {
            why_ = "a compressed block does not inflate to its declared size";
            body_.resize(before);
            return false;
        }
        if (size > 0) return true;
    }
    return false;
}

size_t MsZipBody::Drop(const void* keep) {
    size_t size = body_.size(), history = size < kHistory ? size : kHistory;
    size_t dropped = size_t(static_cast<const uint8_t*>(keep) - begin());
    if (dropped > size - history) dropped = size - history;
    if (dropped < kLeastDropped) return 0;
    uint8_t* front = reinterpret_cast<uint8_t*>(body_.data());
    std::memmove(front, front + dropped, size - dropped);
    body_.resize(size - dropped);
    dropped_ += dropped;
    return dropped;
}

}  // namespace standin
