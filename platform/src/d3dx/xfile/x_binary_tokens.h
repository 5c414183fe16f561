// The binary form of a .x file's body, after its 16-byte header: little-endian
// 16-bit token codes, some followed by their data; the numbers of an integer
// or float list come out one token each. Floats are 4 or 8 bytes wide, as the
// header says.
#pragma once
#include "d3dx/xfile/x_mszip.h"
#include "d3dx/xfile/x_tokens.h"

namespace standin {

class XBinaryTokenizer : public XTokenizer {
public:
    XBinaryTokenizer(XBody* body, unsigned floatBytes) : body_(body), at_(body->begin), floatBytes_(floatBytes) {}
    bool Next(XToken* token, std::string* why) override;
    bool NextBrace(XToken* token, std::string* why) override;
    uint64_t MaxNumbersLeft() const override;
    std::string Where() const override;

private:
    bool Take(size_t count, const uint8_t** bytes);
    bool NextInList(XToken* token, std::string* why);
    XBody* body_;
    const uint8_t* at_;
    size_t tokenAt_ = 0;  // the last token's place in the body
    unsigned floatBytes_;
    uint32_t listLeft_ = 0;  // numbers still to come from the current list
    bool floatList_ = false;
};

}  // namespace standin
