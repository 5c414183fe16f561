// Loading a sound file into a buffer of a recording sound system.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/sound.h"
#include "fakes/fake_sound.h"
#include "fakes/temp_folder.h"

using fakes::FakeSoundBuffer;
using fakes::FakeSoundSystem;
using namespace fakes::riff;

namespace {

// Counts the entries of /proc/self/fd, which on Linux lists the process's open descriptors. The
// count includes "." and ".." and the descriptor opendir itself holds, but only the difference
// between two counts is used, so these constant extras cancel.
int OpenFileCount() {
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    while (dir && readdir(dir)) ++count;
    if (dir) closedir(dir);
    return count;
}

class SoundLoading : public ::testing::Test {
protected:
    // LoadWaveBuffer reaches the fake through this slot, so the slot must point at it before any
    // load.
    void SetUp() override { slot_ = &system_; }

    std::string Write(const Bytes& bytes, const char* name = "sound.wav") { return folder_.Write(name, bytes); }

    // Loads the bytes; checks that the file was closed and, on failure, that the slot is untouched.
    HRESULT Load(const Bytes& bytes) {
        std::string path = Write(bytes);
        // Counted after the file is written, so only descriptors that the load itself leaves open
        // change the count.
        int before = OpenFileCount();
        buffer_ = sentinel_;
        HRESULT result = LoadWaveBuffer(&slot_, &buffer_, path.c_str());
        EXPECT_EQ(OpenFileCount(), before) << "the file was left open";
        if (result != 0) {
            EXPECT_EQ(buffer_, sentinel_) << "a failed load wrote the slot";
        }
        return result;
    }

    // Views the format bytes the fake system recorded at buffer creation as a WAVEFORMATEX. It
    // only means something once a buffer has been created.
    const WAVEFORMATEX& Format() const {
        return *reinterpret_cast<const WAVEFORMATEX*>(system_.format.data());
    }

    fakes::TempFolder folder_;
    FakeSoundSystem system_;
    LPDIRECTSOUND slot_ = nullptr;
    // The fake system never hands this buffer out, so finding its address in buffer_ can only mean
    // the slot was left as primed.
    FakeSoundBuffer sentinelBuffer_{"sentinel"};
    LPDIRECTSOUNDBUFFER sentinel_ = &sentinelBuffer_;
    LPDIRECTSOUNDBUFFER buffer_ = nullptr;
};

// Eight bytes, which are four 16-bit samples in the mono format these tests use.
const Bytes kSamples = {1, 2, 3, 4, 5, 6, 7, 8};

TEST_F(SoundLoading, PlainPcmFileLoadsIntoANewBuffer) {
    ASSERT_EQ(Load(Form("WAVE", {Chunk("fmt ", PcmFormat(1, 22050, 16)), Chunk("data", kSamples)})), 0);
    ASSERT_EQ(system_.buffers.size(), 1u);
    FakeSoundBuffer& buffer = *system_.buffers[0];
    EXPECT_EQ(buffer_, &buffer);
    EXPECT_EQ(system_.desc.dwSize, sizeof(DSBUFFERDESC1));
    EXPECT_EQ(system_.desc.dwFlags, 0u);
    EXPECT_EQ(system_.desc.dwBufferBytes, kSamples.size());
    EXPECT_EQ(system_.desc.dwReserved, 0u);
    ASSERT_EQ(system_.format.size(), sizeof(WAVEFORMATEX));
    EXPECT_EQ(Format().wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(Format().nChannels, 1);
    EXPECT_EQ(Format().nSamplesPerSec, 22050u);
    // 44100 = 22050 samples per second × a 2-byte block, and the block is 1 channel × 16 bits / 8
    // = 2 bytes.
    EXPECT_EQ(Format().nAvgBytesPerSec, 44100u);
    EXPECT_EQ(Format().nBlockAlign, 2);
    EXPECT_EQ(Format().wBitsPerSample, 16);
    EXPECT_EQ(Format().cbSize, 0) << "a 16-byte chunk carries no cbSize";
    EXPECT_EQ(buffer.bytes, kSamples);
    // The whole buffer is locked once from offset 0 with flags 2. Unlock reports all 8 bytes in
    // the first part and none in a second.
    std::vector<std::string> expected = {"Lock(0,0,2)", "Unlock(8,0)"};
    EXPECT_EQ(buffer.calls, expected);
}

// A LIST before the format, a fact between the format and the data, and a cue behind the data must
// all be skipped by the chunk search.
TEST_F(SoundLoading, OtherChunksArePassedOver) {
    Bytes odd = {9, 9, 9};  // odd sizes are padded to even
    ASSERT_EQ(Load(Form("WAVE", {Chunk("LIST", odd), Chunk("fmt ", PcmFormat(2, 44100, 8)),
                                 Chunk("fact", odd), Chunk("data", kSamples), Chunk("cue ", odd)})),
              0);
    EXPECT_EQ(Format().nChannels, 2);
    EXPECT_EQ(system_.buffers[0]->bytes, kSamples);
}

TEST_F(SoundLoading, DataClaimingMoreThanTheFileHoldsLoadsWhatIsThere) {
    // The third argument of Chunk states a size of 100000, while only the eight sample bytes
    // follow it.
    ASSERT_EQ(Load(Form("WAVE", {Chunk("fmt ", PcmFormat(1, 22050, 16)), Chunk("data", kSamples, 100000)})), 0);
    EXPECT_EQ(system_.desc.dwBufferBytes, 100000u) << "the buffer has the size the chunk states";
    const auto& bytes = system_.buffers[0]->bytes;
    ASSERT_EQ(bytes.size(), 100000u);
    // Only the eight bytes the file really holds are compared.
    EXPECT_TRUE(std::equal(kSamples.begin(), kSamples.end(), bytes.begin())) << "the bytes the file holds are copied";
    std::vector<std::string> expected = {"Lock(0,0,2)", "Unlock(100000,0)"};
    EXPECT_EQ(system_.buffers[0]->calls, expected);
}

TEST_F(SoundLoading, LongFormatChunkFillsOnlyItsRecord) {
    // 60 bytes: more than any format record; under the address sanitizer an
    // overrun of the loader's record is caught.
    Bytes format = PcmFormat(1, 22050, 16);
    // Appends a cbSize of 44 behind the 16-byte PCM record, then pads the chunk to 60 bytes with
    // 0xEE.
    PutLittle(format, 44, 2);
    format.resize(60, 0xEE);
    ASSERT_EQ(Load(Form("WAVE", {Chunk("fmt ", format), Chunk("data", kSamples)})), 0);
    EXPECT_EQ(Format().wBitsPerSample, 16);
    EXPECT_EQ(Format().cbSize, 22) << "the sound system is never told of more bytes than the record holds";
    EXPECT_EQ(system_.buffers[0]->bytes, kSamples) << "the data chunk is found behind the long one";
}

// cbSize as the file gives it may claim more than the chunk brought: the
// sound system reads that many bytes behind the first 18, so it is cut to
// what the record really got.
TEST_F(SoundLoading, FormatExtraSizeIsCutToWhatTheChunkHolds) {
    // The table follows min(claimed, min(chunkBytes, 40) - 18). A 20-byte chunk claiming 22 gives
    // 20 - 18 = 2, a 30-byte chunk claiming 0xFFFF gives 12, and a 60-byte chunk claiming 100 is
    // capped at 40 - 18 = 22.
    struct Case {
        size_t chunkBytes;
        WORD claimed, handedOver;
    } cases[] = {{18, 22, 0}, {20, 22, 2}, {20, 1, 1}, {30, 0xFFFF, 12}, {40, 22, 22}, {60, 100, 22}};
    for (const Case& c : cases) {
        Bytes format = PcmFormat(1, 22050, 16);
        PutLittle(format, c.claimed, 2);
        // Resizing to 18 bytes keeps the appended cbSize but nothing behind it; larger sizes add
        // zero bytes.
        format.resize(c.chunkBytes, 0);
        ASSERT_EQ(Load(Form("WAVE", {Chunk("fmt ", format), Chunk("data", kSamples)})), 0) << c.chunkBytes;
        EXPECT_EQ(Format().cbSize, c.handedOver) << "a chunk of " << c.chunkBytes << " bytes claiming " << c.claimed;
    }
}

TEST_F(SoundLoading, ExtensibleFormatIsHandedOverWhole) {
    // The fourth argument sets the format tag. The fields appended below grow the record to 40
    // bytes: 16 + 2 + 2 + 4 + 16.
    Bytes format = PcmFormat(1, 44100, 16, WAVE_FORMAT_EXTENSIBLE);
    PutLittle(format, 22, 2);  // cbSize
    PutLittle(format, 16, 2);  // valid bits
    PutLittle(format, 4, 4);   // front centre
    // A 16-byte subformat identifier, which must come out exactly as it goes in.
    const unsigned char pcm[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71};
    format.insert(format.end(), pcm, pcm + 16);
    ASSERT_EQ(Load(Form("WAVE", {Chunk("fmt ", format), Chunk("data", kSamples)})), 0);
    ASSERT_EQ(system_.format.size(), 40u);
    // All 40 bytes must reach the sound system unchanged.
    EXPECT_TRUE(std::equal(format.begin(), format.end(), system_.format.begin()));
}

struct BadFile {
    const char* name;
    Bytes bytes;
};

// Reuses the SoundLoading fixture, so each bad file goes through Load with its checks on open
// files and on the untouched slot.
class SoundLoadingBadFile : public SoundLoading, public ::testing::WithParamInterface<BadFile> {};

// Each says why in one line that names the file.
TEST_P(SoundLoadingBadFile, FailsWithoutABuffer) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Load(GetParam().bytes), E_FAIL);
    std::string said = ::testing::internal::GetCapturedStderr();
    // A file refused anywhere along the way must leave no buffer created.
    EXPECT_TRUE(system_.buffers.empty());
    EXPECT_NE(said.find(folder_.File("sound.wav")), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Well-formed chunks that the bad files rearrange or leave out.
const Bytes kFormat = Chunk("fmt ", PcmFormat(1, 22050, 16));
const Bytes kData = Chunk("data", kSamples);

INSTANTIATE_TEST_SUITE_P(
    Files, SoundLoadingBadFile,
    ::testing::Values(BadFile{"DataBeforeFormat", Form("WAVE", {kData, kFormat})},
                      BadFile{"NoRiff", Form("WAVE", {kFormat, kData}, "RIFX")},
                      BadFile{"NotWave", Form("AVI ", {kFormat, kData})},
                      BadFile{"NoFormat", Form("WAVE", {kData})},
                      BadFile{"NoData", Form("WAVE", {kFormat})},
                      BadFile{"DataOutsideTheRiff", [] {
                                  // The data chunk is appended behind the RIFF form, so the form's
                                  // stated size ends before it and the search inside the form
                                  // cannot reach it.
                                  Bytes file = Form("WAVE", {kFormat});
                                  file.insert(file.end(), kData.begin(), kData.end());
                                  return file;
                              }()},
                      BadFile{"Truncated", Bytes{'R', 'I', 'F', 'F', 40, 0}},
                      BadFile{"Empty", Bytes{}}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// Calls LoadWaveBuffer directly, because Load would first write the file.
TEST_F(SoundLoading, MissingFileFails) {
    buffer_ = sentinel_;
    EXPECT_EQ(LoadWaveBuffer(&slot_, &buffer_, folder_.File("none.wav").c_str()), E_FAIL);
    EXPECT_EQ(buffer_, sentinel_);
}

TEST_F(SoundLoading, ReadOnlyFileLoads) {
    // The superuser opens a read-only file for writing too: nothing to learn.
    if (geteuid() == 0) GTEST_SKIP() << "run as root";
    std::string path = Write(Form("WAVE", {kFormat, kData}), "readonly.wav");
    // The loader must open the file for reading only. A read-write open of a 0444 file is refused
    // for anyone but the superuser.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(LoadWaveBuffer(&slot_, &buffer_, path.c_str()), 0);
}

TEST_F(SoundLoading, RefusedBufferFailsAndTheProcessGoesOn) {
    // The system refuses to create the buffer, so there is no buffer to release and the load
    // reports E_FAIL.
    system_.createResult = DSERR_BADFORMAT;
    EXPECT_EQ(Load(Form("WAVE", {kFormat, kData})), E_FAIL);
}

// prepare sets up each buffer the fake system creates before the loader uses it. calls is the
// exact sequence that buffer must record.
struct BufferFault {
    const char* name;
    std::function<void(FakeSoundBuffer&)> prepare;
    HRESULT expected;
    std::vector<std::string> calls;
};

class SoundLoadingBufferFault : public SoundLoading, public ::testing::WithParamInterface<BufferFault> {};

TEST_P(SoundLoadingBufferFault, HandlesTheBuffer) {
    system_.prepareBuffer = GetParam().prepare;
    EXPECT_EQ(Load(Form("WAVE", {kFormat, kData})), GetParam().expected);
    ASSERT_EQ(system_.buffers.size(), 1u);
    EXPECT_EQ(system_.buffers[0]->calls, GetParam().calls);
}

// A lost buffer is restored once and locked again. A second loss, a refused lock, a first locked
// part smaller than the 8 data bytes, or a refused unlock each ends in Release of the buffer and
// E_FAIL.
INSTANTIATE_TEST_SUITE_P(
    Faults, SoundLoadingBufferFault,
    ::testing::Values(
        BufferFault{"LostOnceIsRestored",
                    [](FakeSoundBuffer& b) { b.lockResults = {DSERR_BUFFERLOST}; }, 0,
                    {"Lock(0,0,2)", "Restore", "Lock(0,0,2)", "Unlock(8,0)"}},
        BufferFault{"LostTwice",
                    [](FakeSoundBuffer& b) { b.lockResults = {DSERR_BUFFERLOST, DSERR_BUFFERLOST}; }, E_FAIL,
                    {"Lock(0,0,2)", "Restore", "Lock(0,0,2)", "Release"}},
        BufferFault{"LockRefused",
                    [](FakeSoundBuffer& b) { b.lockResults = {DSERR_INVALIDCALL}; }, E_FAIL,
                    {"Lock(0,0,2)", "Release"}},
        BufferFault{"FirstPartNotTheDataSize",
                    [](FakeSoundBuffer& b) { b.lockedBytes = 4; }, E_FAIL,
                    {"Lock(0,0,2)", "Release"}},
        BufferFault{"UnlockRefused",
                    [](FakeSoundBuffer& b) { b.unlockResult = DSERR_INVALIDPARAM; }, E_FAIL,
                    {"Lock(0,0,2)", "Unlock(8,0)", "Release"}}),
    [](const ::testing::TestParamInfo<BufferFault>& info) { return std::string(info.param.name); });

}  // namespace
