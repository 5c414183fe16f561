// MSZip, the compression of "tzip" and "bzip" .x files: after the header, the
// size of the whole file once inflated (32 bits), then blocks of a 16-bit
// inflated size, a 16-bit packed size that counts the "CK" signature, "CK" and
// raw deflate data whose history runs on from the block before.
#pragma once
#include <cstdint>
#include <string>
#include <zlib.h>
#include "com/budget.h"

namespace standin {

// The inflated body, block by block as it is read: a file refused early costs
// no more than the blocks read up to there.
class MsZipBody {
public:
    MsZipBody() = default;
    MsZipBody(const MsZipBody&) = delete;
    MsZipBody& operator=(const MsZipBody&) = delete;
    ~MsZipBody();
    // The bytes after the 16-byte header; every block's header is checked and
    // room kept for the whole body. False with *why set when a block is damaged.
    bool Open(const uint8_t* begin, const uint8_t* end, std::string* why);
    // The next block onto the end of what is ready; false at the body's end or
    // when the block does not inflate (why() then says so).
    bool InflateNext();
    // Drops what is ready before `keep`, all but the history the next block may
    // refer to, once that is worth moving the rest to the front: so what is passed
    // over unread is not all held at once. Returns how many bytes went.
    size_t Drop(const void* keep);
    const uint8_t* begin() const { return reinterpret_cast<const uint8_t*>(body_.data()); }
    const uint8_t* ready() const { return begin() + body_.size(); }
    const uint8_t* end() const { return begin() + (total_ - dropped_); }
    const std::string& why() const { return why_; }

private:
    struct Inflated {
        uint8_t byte;
        Inflated() {}  // left for the inflater to write, not zeroed first
    };
    BudgetVector<Inflated> body_;
    size_t total_ = 0;
    size_t dropped_ = 0;  // bytes of the body before begin()
    const uint8_t* next_ = nullptr;  // the next block's header
    const uint8_t* packedEnd_ = nullptr;
    z_stream z_ = {};
    bool ready_ = false;
    std::string why_;
};

// What a tokenizer reads: the body's bytes as far as they are ready, the end
// of the whole body, and the compressed body that makes more ready, if any.
struct XBody {
    const uint8_t* begin = nullptr;
    const uint8_t* ready = nullptr;
    const uint8_t* end = nullptr;
    size_t dropped = 0;  // bytes of the body before begin, passed over and let go
    MsZipBody* packed = nullptr;
    // Makes at least one more byte ready; false at the end or on a damaged block.
    bool More() {
        if (!packed || !packed->InflateNext()) return false;
        ready = packed->ready();
        return true;
    }
    // As More(), where nothing before *at is needed again: the bytes from there
    // on may move to the front, and *at with them.
    template <typename Byte>
    bool Pass(const Byte** at) {
        if (packed) {
            size_t gone = packed->Drop(*at);
            *at -= gone;
            dropped += gone;
            ready = packed->ready();
            end = packed->end();
        }
        return More();
    }
    // The `count` bytes from `at` are ready, inflating what they need.
    bool Reach(const uint8_t* at, size_t count) {
        while (size_t(ready - at) < count)
            if (!More()) return false;
        return true;
    }
    // Why the body stopped short of its end, or "" when it did not.
    std::string Damage() const { return packed ? packed->why() : std::string(); }
};

}  // namespace standin
