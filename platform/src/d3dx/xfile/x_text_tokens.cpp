#include "d3dx/xfile/x_text_tokens.h"

#include <charconv>
#include <cstring>
#include "com/report.h"

namespace standin {
namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool ReadNumber(const char* begin, const char* end, XToken* token) {
    const char* digits = begin + (*begin == '+' ? 1 : 0);
    float value = 0.0f;
    std::from_chars_result read = std::from_chars(digits, end, value);
    if (read.ec != std::errc() || read.ptr != end) return false;
    token->kind = XT_NUMBER;
    token->number = value;
    token->isInteger = false;
    uint32_t whole = 0;
    read = std::from_chars(digits, end, whole);
    if (read.ec == std::errc() && read.ptr == end) {
        token->integer = whole;
        token->isInteger = true;
    }
    return true;
}

const char kNoGuidEnd[] = "a GUID has no closing '>'";
const char kNoStringEnd[] = "a string has no closing quote";

// The characters at which skipping stops to look.
struct SkipStops {
    uint8_t stops[256] = {};
    SkipStops() {
        for (unsigned char c : {'{', '}', '"', '<', '#', '/', '\n'}) stops[c] = 1;
    }
    uint8_t operator[](char c) const { return stops[static_cast<unsigned char>(c)]; }
    // The first stop from p on, or end: eight characters at a time where none stops.
    const char* First(const char* p, const char* end) const {
        const SkipStops& s = *this;
        while (end - p >= 8 && !(s[p[0]] | s[p[1]] | s[p[2]] | s[p[3]] | s[p[4]] | s[p[5]] | s[p[6]] | s[p[7]])) p += 8;
        while (p < end && !s[*p]) ++p;
        return p;
    }
};
const SkipStops kStopsSkip;

}  // namespace

bool XTextTokenizer::Reach(const char* p) {
    while (p >= Ready())
        if (!body_->More()) return false;
    return true;
}

// The first c from `from` on, or nullptr when the body holds none.
const char* XTextTokenizer::Find(const char* from, char c) {
    for (;;) {
        const char* found = static_cast<const char*>(std::memchr(from, c, size_t(Ready() - from)));
        if (found) return found;
        from = Ready();
        if (!body_->More()) return nullptr;
    }
}

// The character that closes a string or a GUID opened at at_, the lines before
// it counted; nullptr with *why set when the body holds none.
const char* XTextTokenizer::Closing(char close, const char* missing, std::string* why) {
    const char* found = Find(at_ + 1, close);
    if (!found) {
        *why = body_->Damage().empty() ? missing : body_->Damage();
        return nullptr;
    }
    for (const char* p = at_; p < found; ++p) line_ += *p == '\n';
    return found;
}

// A comment from "//" or "#" at at_ to the end of its line, or of the body.
void XTextTokenizer::PassComment() {
    const char* end = Find(at_, '\n');
    at_ = end ? end : Ready();
}

// Blanks, and comments.
void XTextTokenizer::SkipBlanks() {
    while (Has(at_)) {
        char c = *at_;
        if (c == '\n') {
            ++line_;
            ++at_;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\0') {
            ++at_;
        } else if (StartsComment(c)) {
            PassComment();
        } else {
            return;
        }
    }
}

bool XTextTokenizer::Next(XToken* token, std::string* why) {
    SkipBlanks();
    tokenLine_ = line_;
    *token = XToken();
    if (!Has(at_)) {
        *why = body_->Damage();
        return why->empty();
    }
    const char* start = at_;
    char c = *at_;
    if (c == '{' || c == '}' || c == ';' || c == ',') {
        ++at_;
        token->kind = c == '{' ? XT_OPEN : c == '}' ? XT_CLOSE : XT_SEPARATOR;
        return true;
    }
    if (c == '[' || c == ']') {
        ++at_;
        token->kind = XT_OTHER;
        return true;
    }
    if (c == '.' && Has(at_ + 2) && std::memcmp(at_, "...", 3) == 0) {  // a template open to any object
        at_ += 3;
        token->kind = XT_OTHER;
        return true;
    }
    if (c == '<') {
        const char* close = Closing('>', kNoGuidEnd, why);
        if (!close) return false;
        at_ = close + 1;
        token->kind = XT_GUID;
        return true;
    }
    if (c == '"') {
        const char* close = Closing('"', kNoStringEnd, why);
        if (!close) return false;
        token->kind = XT_STRING;
        token->text = at_ + 1;
        token->length = size_t(close - at_ - 1);
        at_ = close + 1;
        return true;
    }
    if (IsNameStart(c)) {
        while (Has(at_) && IsNameChar(*at_)) ++at_;
        token->text = start;
        token->length = size_t(at_ - start);
        bool keyword = token->length == 8 && std::memcmp(start, "template", 8) == 0;
        token->kind = keyword ? XT_TEMPLATE : XT_NAME;
        return true;
    }
    if (IsNumberChar(c)) {
        while (Has(at_) && IsNumberChar(*at_)) ++at_;
        if (ReadNumber(start, at_, token)) return true;
        *why = Quoted(start, size_t(at_ - start)) + " is not a number";
        return false;
    }
    *why = std::string("unexpected character '") + (c >= 32 && c < 127 ? std::string(1, c) : std::string("?")) + "'";
    return false;
}

// Only what can hide a brace or hold a line's end is looked at: strings, GUIDs
// and comments are passed over whole, the rest a character at a time.
bool XTextTokenizer::NextBrace(XToken* token, std::string* why) {
    *token = XToken();
    for (;;) {
        at_ = kStopsSkip.First(at_, Ready());
        if (at_ == Ready() && !body_->Pass(&at_)) {
            tokenLine_ = line_;
            *why = body_->Damage();
            return why->empty();
        }
        char c = *at_;
        if (c == '{' || c == '}') {
            tokenLine_ = line_;
            ++at_;
            token->kind = c == '{' ? XT_OPEN : XT_CLOSE;
            return true;
        }
        if (c == '\n') {
            ++line_;
            ++at_;
        } else if (c == '"' || c == '<') {
            tokenLine_ = line_;
            const char* close = c == '"' ? Closing('"', kNoStringEnd, why) : Closing('>', kNoGuidEnd, why);
            if (!close) return false;
            at_ = close + 1;
        } else if (StartsComment(c)) {
            PassComment();
        } else {
            ++at_;  // a '/' alone
        }
    }
}

// Every number but the last needs a character of its own and one to part it from the next.
uint64_t XTextTokenizer::MaxNumbersLeft() const {
    return (uint64_t(reinterpret_cast<const char*>(body_->end) - at_) + 1) / 2;
}

std::string XTextTokenizer::Where() const { return "line " + std::to_string(tokenLine_); }

}  // namespace standin
