/*
 * Turns a binary .x body into tokens. Next reads a 16-bit code and its data through Take, which
 * has the XBody inflate compressed blocks as needed. A list code sets listLeft_ and floatList_,
 * and the calls after it hand out one number each through NextInList until listLeft_ is zero.
 * NextBrace instead skips a list's remaining numbers by their size.
 */
#include "d3dx/xfile/x_binary_tokens.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace standin {
namespace {

enum : uint16_t {
    TOKEN_NAME = 1, TOKEN_STRING = 2, TOKEN_INTEGER = 3, TOKEN_GUID = 5, TOKEN_INTEGER_LIST = 6,
    TOKEN_FLOAT_LIST = 7, TOKEN_OBRACE = 0x0a, TOKEN_CBRACE = 0x0b, TOKEN_OPAREN = 0x0c, TOKEN_CPAREN = 0x0d,
    TOKEN_OBRACKET = 0x0e, TOKEN_CBRACKET = 0x0f, TOKEN_OANGLE = 0x10, TOKEN_CANGLE = 0x11, TOKEN_DOT = 0x12,
    TOKEN_COMMA = 0x13, TOKEN_SEMICOLON = 0x14, TOKEN_TEMPLATE = 0x1f, TOKEN_WORD = 0x28, TOKEN_ARRAY = 0x34
};

uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Dword(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// A double too large for a float becomes an infinity of its sign.
float NarrowDouble(double d) {
    // NaN fails both tests and is cast as it is.
    if (d > FLT_MAX) return HUGE_VALF;
    if (d < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(d);
}

}  // namespace

// Reach inflates blocks until the bytes are ready; at_ moves only on success, so a failed Take
// leaves the position unchanged.
bool XBinaryTokenizer::Take(size_t count, const uint8_t** bytes) {
    if (!body_->Reach(at_, count)) return false;
    *bytes = at_;
    at_ += count;
    return true;
}

bool XBinaryTokenizer::NextInList(XToken* token, std::string* why) {
    const uint8_t* p = at_;
    if (!body_->Reach(at_, !floatList_ ? 4 : floatBytes_)) {
        *why = body_->Damage();
        return false;
    }
    // Counted down before the number is taken; the reach above already holds its bytes, so nothing
    // after this can fail.
    --listLeft_;
    token->kind = XT_NUMBER;
    if (!floatList_) {
        at_ += 4;
        token->integer = Dword(p);
        token->isInteger = true;
        // Integers above 2^24 lose precision here: 16777217 becomes 16777216.
        token->number = static_cast<float>(token->integer);
    } else if (floatBytes_ == 4) {
        at_ += 4;
        uint32_t bits = Dword(p);
        std::memcpy(&token->number, &bits, 4);
    } else {
        at_ += 8;
        uint64_t bits = Dword(p) | (uint64_t(Dword(p + 4)) << 32);
        double d;
        std::memcpy(&d, &bits, 8);
        token->number = NarrowDouble(d);
    }
    return true;
}

bool XBinaryTokenizer::Next(XToken* token, std::string* why) {
    *token = XToken();
    // Recorded before anything is read, so Where names the start of a failing token; adding
    // dropped keeps it a place in the whole body.
    tokenAt_ = body_->dropped + size_t(at_ - body_->begin);
    if (listLeft_ > 0) return NextInList(token, why);
    if (!body_->Reach(at_, 1)) {
        *why = body_->Damage();
        // No byte is left: true with the default token at a clean end, false when a compressed
        // block is damaged.
        return why->empty();
    }
    const uint8_t* p = nullptr;
    if (!Take(2, &p)) {
        *why = body_->Damage().empty() ? "the file ends inside a token" : body_->Damage();
        return false;
    }
    uint16_t code = Word(p);
    switch (code) {
    case TOKEN_NAME:
    case TOKEN_STRING: {
        if (!Take(4, &p)) break;
        uint32_t length = Dword(p);
        if (!Take(length, &p)) break;
        token->kind = code == TOKEN_NAME ? XT_NAME : XT_STRING;
        token->text = reinterpret_cast<const char*>(p);
        token->length = length;
        // A string ends with its separator; some writers make it 32 bits wide.
        if (code == TOKEN_STRING && body_->Reach(at_, 2) && (Word(at_) == TOKEN_SEMICOLON || Word(at_) == TOKEN_COMMA)) {
            at_ += 2;
            // A 32-bit semicolon, bytes 0x14 0x00 0x00 0x00, is two words; the zero second word is
            // passed over.
            if (body_->Reach(at_, 2) && Word(at_) == 0) at_ += 2;
        }
        return true;
    }
    case TOKEN_INTEGER:
        if (!Take(4, &p)) break;
        token->kind = XT_NUMBER;
        token->integer = Dword(p);
        token->isInteger = true;
        token->number = static_cast<float>(token->integer);
        return true;
    case TOKEN_GUID:
        if (!Take(16, &p)) break;
        token->kind = XT_GUID;
        return true;
    case TOKEN_INTEGER_LIST:
    case TOKEN_FLOAT_LIST: {
        if (!Take(4, &p)) break;
        uint32_t count = Dword(p);
        floatList_ = code == TOKEN_FLOAT_LIST;
        // Widened so a huge count cannot overflow: 1000 doubles need 8000 bytes, and all of them
        // must lie before the body's end.
        uint64_t bytes = uint64_t(count) * (floatList_ ? floatBytes_ : 4);
        if (bytes > uint64_t(body_->end - at_)) {
            *why = "a list of " + std::to_string(count) + " numbers runs past the end of the file";
            return false;
        }
        listLeft_ = count;
        if (count == 0) {
            token->kind = XT_SEPARATOR;  // an empty list holds nothing
            return true;
        }
        return NextInList(token, why);
    }
    case TOKEN_OBRACE: token->kind = XT_OPEN; return true;
    case TOKEN_CBRACE: token->kind = XT_CLOSE; return true;
    case TOKEN_COMMA:
    case TOKEN_SEMICOLON: token->kind = XT_SEPARATOR; return true;
    case TOKEN_TEMPLATE: token->kind = XT_TEMPLATE; return true;
    default:
        // Parentheses, brackets, angles, the dot and the codes from TOKEN_WORD to TOKEN_ARRAY
        // carry no data and are handed over as XT_OTHER.
        if ((code >= TOKEN_OPAREN && code <= TOKEN_DOT) || (code >= TOKEN_WORD && code <= TOKEN_ARRAY)) {
            token->kind = XT_OTHER;
            return true;
        }
        *why = "unknown token " + std::to_string(code);
        return false;
    }
    *why = body_->Damage().empty() ? "the file ends inside a token" : body_->Damage();
    return false;
}

// Token by token, but a list's numbers after its first are passed over by their size.
bool XBinaryTokenizer::NextBrace(XToken* token, std::string* why) {
    for (;;) {
        if (listLeft_ > 0) {
            size_t bytes = size_t(listLeft_) * (floatList_ ? floatBytes_ : 4);  // within the body: checked at its count
            // When the skip runs past what is ready, at_ goes to the ready end and Pass drops the
            // bytes behind it, moving at_ with the rest, then inflates the next block. For
            // example, 3000 bytes to skip with 1000 ready leave 2000.
            while (bytes > size_t(body_->ready - at_)) {
                bytes -= size_t(body_->ready - at_);
                at_ = body_->ready;
                if (!body_->Pass(&at_)) {
                    *why = body_->Damage();
                    return false;
                }
            }
            at_ += bytes;
            listLeft_ = 0;
        }
        if (!Next(token, why)) return false;
        if (token->kind == XT_OPEN || token->kind == XT_CLOSE || token->kind == XT_END) return true;
    }
}

// What remains of the current list, then a number per 4 bytes at the most.
uint64_t XBinaryTokenizer::MaxNumbersLeft() const { return listLeft_ + uint64_t(body_->end - at_) / 4; }

// 16 counts the file header, which is not part of the body.
std::string XBinaryTokenizer::Where() const { return "byte " + std::to_string(16 + tokenAt_); }

}  // namespace standin
