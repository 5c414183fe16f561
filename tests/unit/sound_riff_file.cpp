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

class RiffFile : public ::testing::Test {
protected:
    void TearDown() override {
        if (file_) mmioClose(file_, 0);
    }
    HMMIO Open(const Bytes& bytes, DWORD flags = MMIO_READ) {
        path_ = folder_.Write("file.riff", bytes);
        file_ = mmioOpenA(&path_[0], nullptr, flags);
        return file_;
    }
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
    EXPECT_EQ(riff.cksize, 4u + 12 + 10);
    EXPECT_EQ(riff.dwDataOffset, 8u);
    EXPECT_EQ(riff.dwFlags, 0u);

    MMCKINFO data = {};
    ASSERT_EQ(Find(&data, &riff, "data"), 0u) << "the odd chunk before it is padded";
    EXPECT_EQ(data.cksize, 2u);
    EXPECT_EQ(data.dwDataOffset, 12u + 12 + 8);
    char bytes[8] = {};
    EXPECT_EQ(mmioRead(file_, bytes, 2), 2);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(bytes[1], 5);
}

TEST_F(RiffFile, SearchStopsAtTheParentsEnd) {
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
    EXPECT_EQ(data.dwDataOffset, 20u);
    char bytes[16];
    EXPECT_EQ(mmioRead(file_, bytes, 16), 4) << "a short read is not an error";
    EXPECT_EQ(mmioRead(file_, bytes, 16), 0);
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
    EXPECT_EQ(mmioRead(file_, &byte, 1), 1);
    EXPECT_EQ(mmioAscend(file_, &chunk, 0), 0u);
    ASSERT_EQ(mmioDescend(file_, &chunk, &riff, 0), 0u);
    EXPECT_EQ(chunk.ckid, mmioFOURCC('t', 'w', 'o', ' '));
}

TEST_F(RiffFile, FindRiffChecksTheFormType) {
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
    EXPECT_FALSE(Open(Bytes{1, 2}, 3)) << "no such access mode";
    std::string missing = folder_.File("missing.wav");
    EXPECT_EQ(mmioOpenA(&missing[0], nullptr, MMIO_READ), nullptr);
}

TEST_F(RiffFile, ReadingNeedsReadAccess) {
    ASSERT_TRUE(Open(Bytes{1, 2}, MMIO_WRITE));
    char bytes[2];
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
    ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
    file_ = mmioOpenA(&path_[0], nullptr, MMIO_READ);
    EXPECT_TRUE(file_);
    if (geteuid() == 0) return;  // the superuser may write anything
    EXPECT_EQ(mmioOpenA(&path_[0], nullptr, MMIO_READWRITE), nullptr);
}

}  // namespace
