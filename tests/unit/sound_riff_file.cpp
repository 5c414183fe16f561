// RIFF file input: descending into chunks, reading, ascending.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <mmsystem.h>
#include "fakes/fake_sound.h"
#include "fakes/temp_folder.h"

using namespace fakes::riff;

namespace {

// Each test writes its bytes to one file in a fresh temporary folder and opens it through the mmio
// functions under test.
class RiffFile : public ::testing::Test {
protected:
    // Tests that close the handle themselves set file_ to null, so it is not closed twice.
    void TearDown() override {
        if (file_) mmioClose(file_, 0);
    }
    HMMIO Open(const Bytes& bytes, DWORD flags = MMIO_READ) {
        path_ = folder_.Write("file.riff", bytes);
        // mmioOpenA takes a non-const name, hence the address of the string's first character.
        file_ = mmioOpenA(&path_[0], nullptr, flags);
        return file_;
    }
    // Sets ckid from the four characters and searches forward inside parent for a chunk with that
    // id.
    MMRESULT Find(MMCKINFO* chunk, const MMCKINFO* parent, const char* id) {
        chunk->ckid = mmioFOURCC(id[0], id[1], id[2], id[3]);
        return mmioDescend(file_, chunk, parent, MMIO_FINDCHUNK);
    }

    fakes::TempFolder folder_;
    std::string path_;
    HMMIO file_ = nullptr;
};

TEST_F(RiffFile, DescendFillsTheChunkRecords) {
    ASSERT_TRUE(Open(Form("WAVE", {Chunk("abc ", {1, 2, 3}), Chunk("data", {4, 5})})));
    MMCKINFO riff = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(mmioDescend(file_, &riff, nullptr, MMIO_FINDRIFF), 0u);
    EXPECT_EQ(riff.ckid, FOURCC_RIFF);
    // 26 = 4 for "WAVE" + 12 for the "abc " chunk (8-byte header, 3 bytes, 1 pad byte) + 10 for
    // the "data" chunk (8 + 2).
    EXPECT_EQ(riff.cksize, 4u + 12 + 10);
    // The form's data starts behind "RIFF" and its 4-byte size.
    EXPECT_EQ(riff.dwDataOffset, 8u);
    EXPECT_EQ(riff.dwFlags, 0u);

    MMCKINFO data = {};
    ASSERT_EQ(Find(&data, &riff, "data"), 0u) << "the odd chunk before it is padded";
    EXPECT_EQ(data.cksize, 2u);
    // 32 = 12 for the RIFF header with its form type + 12 for the padded "abc " chunk + 8 for the
    // data chunk's header.
    EXPECT_EQ(data.dwDataOffset, 12u + 12 + 8);
    char bytes[8] = {};
    EXPECT_EQ(mmioRead(file_, bytes, 2), 2);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(bytes[1], 5);
}

TEST_F(RiffFile, SearchStopsAtTheParentsEnd) {
    // The data chunk is appended behind the form, outside the size the RIFF header states.
    Bytes file = Form("WAVE", {Chunk("fmt ", {1, 2})});
    Bytes outside = Chunk("data", {1, 2});
    file.insert(file.end(), outside.begin(), outside.end());
    ASSERT_TRUE(Open(file));
    MMCKINFO riff = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(mmioDescend(file_, &riff, nullptr, MMIO_FINDRIFF), 0u);
    MMCKINFO data = {};
    EXPECT_EQ(Find(&data, &riff, "data"), (MMRESULT)MMIOERR_CHUNKNOTFOUND);
}

TEST_F(RiffFile, SizesAreWhatTheFileStatesAndReadsStopAtItsEnd) {
    // The data chunk claims 0xFFFFFFF0 bytes and the RIFF claims 1000000, while the file holds
    // only 4 data bytes.
    Bytes body = Chunk("data", {1, 2, 3, 4}, 0xFFFFFFF0u);
    Bytes file = Chunk("RIFF", [&] { Bytes b = {'W', 'A', 'V', 'E'}; b.insert(b.end(), body.begin(), body.end()); return b; }(),
                       1000000);
    ASSERT_TRUE(Open(file));
    MMCKINFO riff = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(mmioDescend(file_, &riff, nullptr, MMIO_FINDRIFF), 0u);
    EXPECT_EQ(riff.cksize, 1000000u);
    MMCKINFO data = {};
    ASSERT_EQ(Find(&data, &riff, "data"), 0u);
    EXPECT_EQ(data.cksize, 0xFFFFFFF0u);
    // 20 = the 12-byte RIFF header with its form type + the 8-byte data header.
    EXPECT_EQ(data.dwDataOffset, 20u);
    char bytes[16];
    EXPECT_EQ(mmioRead(file_, bytes, 16), 4) << "a short read is not an error";
    EXPECT_EQ(mmioRead(file_, bytes, 16), 0);
    // Ascending from a chunk that claims more than the file holds still succeeds.
    EXPECT_EQ(mmioAscend(file_, &data, 0), 0u);
    MMCKINFO next = {};
    EXPECT_EQ(Find(&next, &riff, "more"), (MMRESULT)MMIOERR_CHUNKNOTFOUND) << "nothing lies behind the end";
}

TEST_F(RiffFile, AscendGoesBehindThePaddedChunk) {
    ASSERT_TRUE(Open(Form("WAVE", {Chunk("one ", {1, 2, 3}), Chunk("two ", {7, 8})})));
    MMCKINFO riff = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(mmioDescend(file_, &riff, nullptr, MMIO_FINDRIFF), 0u);
    MMCKINFO chunk = {};
    ASSERT_EQ(mmioDescend(file_, &chunk, &riff, 0), 0u) << "no search: the chunk at the position";
    EXPECT_EQ(chunk.ckid, mmioFOURCC('o', 'n', 'e', ' '));
    char byte = 0;
    // Reads one of the chunk's three bytes, leaving the position inside the chunk.
    EXPECT_EQ(mmioRead(file_, &byte, 1), 1);
    // Ascend moves behind the chunk's 3 bytes and its pad byte, wherever the read stopped.
    EXPECT_EQ(mmioAscend(file_, &chunk, 0), 0u);
    ASSERT_EQ(mmioDescend(file_, &chunk, &riff, 0), 0u);
    EXPECT_EQ(chunk.ckid, mmioFOURCC('t', 'w', 'o', ' '));
}

TEST_F(RiffFile, FindRiffChecksTheFormType) {
    // The form type is "AVI ", so a search for a "WAVE" form finds nothing.
    ASSERT_TRUE(Open(Form("AVI ", {Chunk("data", {1, 2})})));
    MMCKINFO riff = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    EXPECT_EQ(mmioDescend(file_, &riff, nullptr, MMIO_FINDRIFF), (MMRESULT)MMIOERR_CHUNKNOTFOUND);
}

TEST_F(RiffFile, OpenFlags) {
    EXPECT_TRUE(Open(Bytes{1, 2}, MMIO_READ));
    mmioClose(file_, 0);
    EXPECT_TRUE(Open(Bytes{1, 2}, MMIO_READWRITE));
    mmioClose(file_, 0);
    file_ = nullptr;
    // A failed open leaves file_ null, so TearDown skips it.
    EXPECT_FALSE(Open(Bytes{1, 2}, 3)) << "no such access mode";
    std::string missing = folder_.File("missing.wav");
    EXPECT_EQ(mmioOpenA(&missing[0], nullptr, MMIO_READ), nullptr);
}

TEST_F(RiffFile, ReadingNeedsReadAccess) {
    ASSERT_TRUE(Open(Bytes{1, 2}, MMIO_WRITE));
    char bytes[2];
    // The file was opened with MMIO_WRITE only, so reading is refused with -1 instead of a count.
    EXPECT_EQ(mmioRead(file_, bytes, 2), -1);
}

TEST_F(RiffFile, NegativeCountIsAnError) {
    ASSERT_TRUE(Open(Bytes{1, 2}));
    char bytes[2];
    EXPECT_EQ(mmioRead(file_, bytes, -1), -1);
}

TEST_F(RiffFile, ReadOnlyFileOpensForReadingOnly) {
    ASSERT_TRUE(Open(Bytes{1, 2}));
    mmioClose(file_, 0);
    file_ = nullptr;
    // The handle is closed before the mode changes, so the opens below see the read-only file.
    ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
    file_ = mmioOpenA(&path_[0], nullptr, MMIO_READ);
    EXPECT_TRUE(file_);
    if (geteuid() == 0) return;  // the superuser may write anything
    // A read-write open of a read-only file fails for anyone but the superuser.
    EXPECT_EQ(mmioOpenA(&path_[0], nullptr, MMIO_READWRITE), nullptr);
}

// The sound loader's walk through a file: into the RIFF form "WAVE", into "fmt ",
// out of it, and into "data" behind it. Chunks of other names are passed over; a
// "data" chunk before "fmt " is not found behind it.
TEST_F(RiffFile, WalkOfTheSoundLoaderGivesEachChunksPlace) {
    // Each case gives the results of the fmt and data searches and, where data is found, its
    // stated size and data offset.
    struct Case {
        const char* layout;
        Bytes file;
        MMRESULT fmtFound, dataFound;
        DWORD dataSize, dataOffset;
    };
    const MMRESULT kNotFound = MMIOERR_CHUNKNOTFOUND;
    // The data offsets add 12 for the RIFF header, the fmt chunk with its header (24 for 16 bytes,
    // 26 for 17 bytes padded to 18), any LIST chunk (12 = 8 + 3 + 1 pad byte) and 8 for the data
    // header.
    const Case cases[] = {
        {"fmt then data", Form("WAVE", {Chunk("fmt ", Bytes(16, 1)), Chunk("data", {1, 2, 3, 4})}), 0, 0, 4,
         12 + 24 + 8},
        {"a list between them", Form("WAVE", {Chunk("fmt ", Bytes(16, 1)), Chunk("LIST", {9, 9, 9}),
                                              Chunk("data", {1, 2})}),
         0, 0, 2, 12 + 24 + 12 + 8},
        {"an odd fmt chunk", Form("WAVE", {Chunk("fmt ", Bytes(17, 1)), Chunk("data", {5})}), 0, 0, 1,
         12 + 8 + 18 + 8},
        {"data before fmt", Form("WAVE", {Chunk("data", {1, 2}), Chunk("fmt ", Bytes(16, 1))}), 0, kNotFound, 0, 0},
        {"no fmt", Form("WAVE", {Chunk("data", {1, 2})}), kNotFound, kNotFound, 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Open(c.file)) << c.layout;
        MMCKINFO riff = {};
        riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
        ASSERT_EQ(mmioDescend(file_, &riff, nullptr, MMIO_FINDRIFF), 0u) << c.layout;
        MMCKINFO chunk = {};
        EXPECT_EQ(Find(&chunk, &riff, "fmt "), c.fmtFound) << c.layout;
        if (c.fmtFound == 0) {
            // 18 bytes hold the fmt chunks of 16 and 17 bytes that these cases use.
            char format[18];
            EXPECT_EQ(mmioRead(file_, format, static_cast<LONG>(chunk.cksize)), static_cast<LONG>(chunk.cksize));
            // Ascending leaves the position behind fmt and its pad byte, which is where the data
            // search begins.
            EXPECT_EQ(mmioAscend(file_, &chunk, 0), 0u) << c.layout;
            EXPECT_EQ(Find(&chunk, &riff, "data"), c.dataFound) << c.layout;
            if (c.dataFound == 0) {
                EXPECT_EQ(chunk.cksize, c.dataSize) << c.layout;
                EXPECT_EQ(chunk.dwDataOffset, c.dataOffset) << c.layout;
            }
        }
        // The next case rewrites the same file, so the handle is closed first and cleared for
        // TearDown.
        mmioClose(file_, 0);
        file_ = nullptr;
    }
}

// Without a file: every function answers with its error, and an information record
// given to the open tells whether it failed.
TEST_F(RiffFile, CallsWithoutAFileAnswerWithTheirErrors) {
    MMCKINFO chunk = {};
    char byte;
    EXPECT_EQ(mmioClose(nullptr, 0), (MMRESULT)MMSYSERR_INVALHANDLE);
    EXPECT_EQ(mmioRead(nullptr, &byte, 1), -1);
    EXPECT_EQ(mmioDescend(nullptr, &chunk, nullptr, MMIO_FINDCHUNK), (MMRESULT)MMSYSERR_INVALHANDLE);
    EXPECT_EQ(mmioAscend(nullptr, &chunk, 0), (MMRESULT)MMSYSERR_INVALHANDLE);
    std::string missing = folder_.File("missing.wav");
    MMIOINFO info = {};
    // A missing file gives a null handle and a nonzero wErrorRet in the record passed in.
    EXPECT_EQ(mmioOpenA(&missing[0], &info, MMIO_READ), nullptr);
    EXPECT_NE(info.wErrorRet, 0u) << "the open failed";
    path_ = folder_.Write("there.wav", Bytes{1, 2});
    // Set to 99 first, so the 0 checked below must come from the successful open.
    info.wErrorRet = 99;
    file_ = mmioOpenA(&path_[0], &info, MMIO_READ);
    EXPECT_NE(file_, nullptr);
    EXPECT_EQ(info.wErrorRet, 0u);
}

}  // namespace
