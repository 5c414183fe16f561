// The stand-in's lines on standard error: whatever a file holds, each refusal
// is one line of printable characters, at most 200 of them, that keeps its
// reason; quoted tokens are cut short; a line about what a file holds names the
// file being read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "com/report.h"

namespace {

std::string Said(const std::function<void()>& say) {
    ::testing::internal::CaptureStderr();
    say();
    return ::testing::internal::GetCapturedStderr();
}

std::string Repeat(const std::string& text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
}

struct LineCase {
    const char* name;
    std::string text;  // as formatted
    std::string line;  // as written, without its newline
};

class ReportLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReportLines, AreOneLineOfAtMost200PrintableCharacters) {
    std::string said = Said([] { standin::Report("%s", GetParam().text.c_str()); });
    EXPECT_EQ(said, GetParam().line + "\n");
    EXPECT_LE(said.size(), standin::kLongestLine + 1);
    for (char c : said.substr(0, said.size() - 1)) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << said;
}

const std::string kReason = ": the file cannot be read";

INSTANTIATE_TEST_SUITE_P(
    Texts, ReportLines,
    ::testing::Values(
        LineCase{"Plain", "mmioOpen: cannot open a.wav: No such file", "mmioOpen: cannot open a.wav: No such file"},
        // A name with a newline in it cannot start a line of its own.
        LineCase{"ForgedLine", "D3DXCreateTextureFromFile: a\nD3DXLoadMeshFromXA: forged line.bmp: cannot open",
                 "D3DXCreateTextureFromFile: a\\nD3DXLoadMeshFromXA: forged line.bmp: cannot open"},
        LineCase{"ControlCharacters", "DirectSound: \x01\t\r\x7f\xff\x1b[2J.wav",
                 "DirectSound: \\x01\\t\\r\\x7f\\xff\\x1b[2J.wav"},
        LineCase{"Exactly200", "mmioOpen: " + Repeat("n", 190), "mmioOpen: " + Repeat("n", 190)},
        // Too long: the beginning and the end, which says why, with "..." between.
        LineCase{"LongName", "D3DXCreateTextureFromFile: " + Repeat("n", 300) + kReason,
                 "D3DXCreateTextureFromFile: " + Repeat("n", 93) + "..." + Repeat("n", 52) + kReason},
        // Past what a line is formatted into: cut there, and then as any long line.
        LineCase{"PastTheFormatting", "mmioOpen: " + Repeat("n", 5000) + kReason,
                 "mmioOpen: " + Repeat("n", 110) + "..." + Repeat("n", 74) + "..."},
        // An escape is never cut in two.
        LineCase{"EscapesAtTheCut", "D3DXLoadMeshFromXA: " + Repeat("\x01", 200) + kReason,
                 "D3DXLoadMeshFromXA: " + Repeat("\\x01", 25) + "..." + Repeat("\\x01", 13) + kReason}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

struct QuoteCase {
    const char* name;
    std::string token;
    std::string quoted;
};

class QuotedTokens : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedTokens, AreEscapedAndCutAtFortyCharacters) {
    EXPECT_EQ(standin::Quoted(GetParam().token), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, QuotedTokens,
    ::testing::Values(QuoteCase{"Short", "1..0", "\"1..0\""}, QuoteCase{"Empty", "", "\"\""},
                      QuoteCase{"Forty", Repeat("7", 40), "\"" + Repeat("7", 40) + "\""},
                      QuoteCase{"FortyOne", Repeat("7", 41), "\"" + Repeat("7", 40) + "...\""},
                      QuoteCase{"ElevenHundred", Repeat("0123456789", 110), "\"" + Repeat("0123456789", 4) + "...\""},
                      // Escapes count as what they take, and are never cut in two.
                      QuoteCase{"Escaped", "a\nb" + Repeat("\x01", 10), "\"a\\nb" + Repeat("\\x01", 9) + "...\""},
                      QuoteCase{"NulInside", std::string("a\0b", 3), "\"a\\x00b\""}),
    [](const ::testing::TestParamInfo<QuoteCase>& info) { return std::string(info.param.name); });

// A 1,100-character token quoted in a line: the line keeps its reason.
TEST(QuotedTokens, KeepTheLinesReason) {
    std::string said = Said([] {
        standin::Report("D3DXLoadMeshFromXA: m.x: line 3: %s is not a number",
                        standin::Quoted(Repeat("1.", 550)).c_str());
    });
    EXPECT_EQ(said, "D3DXLoadMeshFromXA: m.x: line 3: \"" + Repeat("1.", 20) + "...\" is not a number\n");
}

TEST(FileBeingRead, IsNamedWhileItIsOpen) {
    EXPECT_EQ(Said([] { standin::ReportInFile("DirectSound", "with no file open"); }),
              "DirectSound: with no file open\n");
    auto first = std::make_unique<standin::FileBeingRead>("musik.wav");
    EXPECT_EQ(Said([] { standin::ReportInFile("DirectSound", "one open"); }), "DirectSound: musik.wav: one open\n");
    {
        standin::FileBeingRead second("impact.wav");
        EXPECT_EQ(Said([] { standin::ReportInFile("DirectSound", "two open"); }),
                  "DirectSound: impact.wav: two open\n");
        first.reset();  // closed before the one opened after it
        EXPECT_EQ(Said([] { standin::ReportInFile("DirectSound", "the first closed"); }),
                  "DirectSound: impact.wav: the first closed\n");
    }
    EXPECT_EQ(Said([] { standin::ReportInFile("DirectSound", "both closed"); }), "DirectSound: both closed\n");
}

TEST(FileBeingRead, NameIsEscapedAndTheLineCut) {
    standin::FileBeingRead hostile(("x\nDirectSound: forged" + Repeat("n", 300) + ".wav").c_str());
    std::string said = Said([] { standin::ReportInFile("DirectSound", "unsupported sound format"); });
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_EQ(said.rfind("DirectSound: x\\nDirectSound: forged", 0), 0u) << said;
    EXPECT_NE(said.find(".wav: unsupported sound format\n"), std::string::npos) << said;
    EXPECT_EQ(said.size(), standin::kLongestLine + 1);
}

}  // namespace
