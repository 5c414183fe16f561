// The text form of a .x file's body, after its 16-byte header.
#pragma once
#include "d3dx/xfile/x_mszip.h"
#include "d3dx/xfile/x_tokens.h"

namespace standin {

class XTextTokenizer : public XTokenizer {
public:
    explicit XTextTokenizer(XBody* body) : body_(body), at_(reinterpret_cast<const char*>(body->begin)) {}
    bool Next(XToken* token, std::string* why) override;
    bool NextBrace(XToken* token, std::string* why) override;
    uint64_t MaxNumbersLeft() const override;
    std::string Where() const override;

private:
    // A character stands at p, inflating up to it if need be.
    bool Has(const char* p) { return p < Ready() || Reach(p); }
    bool Reach(const char* p);
    const char* Ready() const { return reinterpret_cast<const char*>(body_->ready); }
    const char* Find(const char* from, char c);
    const char* Closing(char close, const char* missing, std::string* why);
    // c, the character at at_, starts a comment: "#" or "//".
    bool StartsComment(char c) { return c == '#' || (c == '/' && Has(at_ + 1) && at_[1] == '/'); }
    void PassComment();
    void SkipBlanks();
    XBody* body_;
    const char* at_;
    unsigned line_ = 1;       // the line at_ stands on
    unsigned tokenLine_ = 1;  // the line of the last token
};

}  // namespace standin
