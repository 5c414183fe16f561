// A .x file's 16-byte header, "xof 0303txt 0032": the magic, the version, the
// form of the body (text, binary, or either compressed with MSZip) and the
// width of its floats; then the body's objects.
#include <cstring>
#include "d3dx/xfile/x_binary_tokens.h"
#include "d3dx/xfile/x_mszip.h"
#include "d3dx/xfile/x_objects.h"
#include "d3dx/xfile/x_text_tokens.h"
#include "com/report.h"

namespace standin {

// Checks the header in order (magic, form, float width), with each failure named in *why, then
// reads the body's objects into scene.
bool ReadXScene(const BudgetVector<uint8_t>& file, XScene* scene, std::string* why) {
    const char* header = reinterpret_cast<const char*>(file.data());
    if (file.size() < 16 || std::memcmp(header, "xof ", 4) != 0) {
        *why = "not a .x file";
        return false;
    }
    bool text = std::memcmp(header + 8, "txt ", 4) == 0, binary = std::memcmp(header + 8, "bin ", 4) == 0;
    bool packedText = std::memcmp(header + 8, "tzip", 4) == 0, packedBinary = std::memcmp(header + 8, "bzip", 4) == 0;
    if (!text && !binary && !packedText && !packedBinary) {
        *why = "unknown .x format " + Quoted(header + 8, 4);
        return false;
    }
    unsigned floatBytes = std::memcmp(header + 12, "0032", 4) == 0 ? 4 : std::memcmp(header + 12, "0064", 4) == 0 ? 8 : 0;
    if (floatBytes == 0) {
        *why = "unknown float size " + Quoted(header + 12, 4);
        return false;
    }
    XBody body;
    body.begin = file.data() + 16;
    // Uncompressed, the whole body is ready from the start and packed stays null, so More never
    // adds to it.
    body.ready = body.end = file.data() + file.size();
    // The tokenizers read its bytes through body, so it is declared before them and outlives them.
    MsZipBody packed;
    if (packedText || packedBinary) {
        if (!packed.Open(body.begin, body.end, why)) return false;
        // The body starts empty, with begin equal to ready, and grows as the tokenizer reaches for
        // bytes; end is the declared total.
        body.begin = body.ready = packed.begin();
        body.end = packed.end();
        body.packed = &packed;
    }
    XTextTokenizer textTokens(&body);
    XBinaryTokenizer binaryTokens(&body, floatBytes);
    // Both tokenizers are built but only one is used: txt and tzip bodies are text, bin and bzip
    // bodies binary.
    XTokenizer* tokens = text || packedText ? static_cast<XTokenizer*>(&textTokens) : &binaryTokens;
    XObjectReader reader(tokens, scene);
    if (reader.ReadAll()) return true;
    *why = reader.why();
    return false;
}

}  // namespace standin
