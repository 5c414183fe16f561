// The text form of a .x file's body, after its 16-byte header.
#pragma once
#include "d3dx/xfile/x_tokens.h"

namespace standin {

class XTextTokenizer : public XTokenizer {
public:
    XTextTokenizer(const char* begin, const char* end) : at_(begin), end_(end) {}
    bool Next(XToken* token, std::string* why) override;
    uint64_t MaxNumbersLeft() const override;
    std::string Where() const override;

private:
    void SkipBlanks();
    const char* at_;
    const char* end_;
    unsigned line_ = 1;       // the line at_ stands on
    unsigned tokenLine_ = 1;  // the line of the last token
};

}  // namespace standin
