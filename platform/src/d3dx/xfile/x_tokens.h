// The tokens of a .x file, the same for its text and its binary form: names,
// strings, numbers (a binary list is handed out one number at a time), braces,
// separators and the keyword "template"; everything else of a template's
// grammar is OTHER, which only template bodies hold.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace standin {

enum XTokenKind { XT_END, XT_NAME, XT_STRING, XT_NUMBER, XT_OPEN, XT_CLOSE, XT_SEPARATOR, XT_GUID, XT_TEMPLATE,
                  XT_OTHER };

struct XToken {
    XTokenKind kind = XT_END;
    float number = 0.0f;
    uint32_t integer = 0;       // the number, when it is a whole one from 0 to 2^32 - 1
    bool isInteger = false;
    const char* text = nullptr;  // a name's or string's characters, exactly as the file holds them
    size_t length = 0;
    std::string Text() const { return std::string(text, length); }
};

class XTokenizer {
public:
    virtual ~XTokenizer() = default;
    // False with *why set when the bytes hold no valid token.
    virtual bool Next(XToken* token, std::string* why) = 0;
    // The next '{', '}' or the end, passing over what stands before it without
    // making tokens of it: how the objects that the game never reads are skipped.
    virtual bool NextBrace(XToken* token, std::string* why) = 0;
    // At most this many numbers can still follow: what a declared count is held to.
    virtual uint64_t MaxNumbersLeft() const = 0;
    // Where the last token stood, for messages: "line 12" or "byte 340".
    virtual std::string Where() const = 0;
};

}  // namespace standin
