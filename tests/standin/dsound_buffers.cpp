// The sound system over OpenAL Soft (its null output): formats, locking, play state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>

#include <dsound.h>
#include "app/sound.h"
#include "com/budget.h"
#include "fakes/eventually.h"
#include "fakes/fake_sound.h"
#include "fakes/temp_folder.h"

namespace {

WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    format.nBlockAlign = (WORD)(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

class SoundBuffers : public ::testing::Test {
protected:
    // SetUp asserts, so a test whose sound system cannot be made stops before its body runs, and
    // TearDown still runs with whatever pointers are set.
    void SetUp() override { ASSERT_EQ(DirectSoundCreate(nullptr, &system_, nullptr), DS_OK); }
    // The buffer is released before the system that made it; either pointer is skipped when a test
    // has already released it and set it to null.
    void TearDown() override {
        if (buffer_) buffer_->Release();
        if (system_) system_->Release();
    }
    // Create writes descSize into dwSize, so a test can try description sizes other than the full
    // structure, and leaves the flags at 0. It releases any earlier buffer and sets buffer_ to
    // null before the call, so a refused call leaves buffer_ null unless CreateSoundBuffer itself
    // writes to it.
    HRESULT Create(const WAVEFORMATEX* format, DWORD bytes = 44100, DWORD descSize = 20) {
        DSBUFFERDESC desc = {};
        desc.dwSize = descSize;
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = const_cast<WAVEFORMATEX*>(format);
        if (buffer_) buffer_->Release();
        buffer_ = nullptr;
        return system_->CreateSoundBuffer(&desc, &buffer_, nullptr);
    }
    // Only the play cursor is read; the write cursor's out-pointer is null. If GetCurrentPosition
    // fails, play keeps its 0.
    DWORD Position() {
        DWORD play = 0;
        buffer_->GetCurrentPosition(&play, nullptr);
        return play;
    }
    // If GetStatus fails, status stays 0 and the buffer counts as not playing.
    bool Playing() {
        DWORD status = 0;
        buffer_->GetStatus(&status);
        return (status & DSBSTATUS_PLAYING) != 0;
    }
    // Each test holds one reference from SetUp; TearDown releases it unless the test already did
    // and set this to null.
    LPDIRECTSOUND system_ = nullptr;
    // At most one buffer at a time: Create releases the previous one before making the next.
    LPDIRECTSOUNDBUFFER buffer_ = nullptr;
};

TEST_F(SoundBuffers, CooperativeLevel) {
    // A null window is accepted together with DSSCL_NORMAL.
    EXPECT_EQ(system_->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
}

// name also names the test instance, so each case needs its own name made of letters, digits or
// underscores.
struct FormatCase {
    const char* name;
    WAVEFORMATEX format;
    DWORD descSize;
    HRESULT expected;
};

class SoundBufferFormats : public SoundBuffers, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(SoundBufferFormats, AreAcceptedOrRefused) {
    // Every case uses a 4410-byte buffer. The second check requires buffer_ to be non-null exactly
    // when the call succeeds.
    EXPECT_EQ(Create(&GetParam().format, 4410, GetParam().descSize), GetParam().expected);
    EXPECT_EQ(buffer_ != nullptr, GetParam().expected == DS_OK);
}

// Tagged changes only the tag and keeps the block align and byte rate that Pcm computed, so the
// tag is the only thing a case changes.
WAVEFORMATEX Tagged(WAVEFORMATEX format, WORD tag) {
    format.wFormatTag = tag;
    return format;
}

// BlockAlign leaves the byte rate as it was. For WrongBlockAlign, Pcm(2, 44100, 16) has align 4
// and 176400 bytes per second; forcing align 2 makes the format disagree with channels * bits / 8.
WAVEFORMATEX BlockAlign(WAVEFORMATEX format, WORD align) {
    format.nBlockAlign = align;
    return format;
}

// Description sizes 20, 36 and the full structure are accepted, and 12 is refused. A tag or layout
// the buffer cannot play gives DSERR_BADFORMAT, while a bad align or a rate outside 100 to 200000
// Hz gives DSERR_INVALIDPARAM; 99 and 200001 sit just past either end. The lambda names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Formats, SoundBufferFormats,
    ::testing::Values(FormatCase{"Mono8", Pcm(1, 11025, 8), 20, DS_OK},
                      FormatCase{"Mono16", Pcm(1, 22050, 16), 20, DS_OK},
                      FormatCase{"Stereo8", Pcm(2, 8000, 8), 20, DS_OK},
                      FormatCase{"Stereo16", Pcm(2, 48000, 16), 20, DS_OK},
                      FormatCase{"FullDescription", Pcm(1, 44100, 16), (DWORD)sizeof(DSBUFFERDESC), DS_OK},
                      FormatCase{"DirectX7Description", Pcm(1, 44100, 16), 36, DS_OK},
                      FormatCase{"UnknownDescription", Pcm(1, 44100, 16), 12, DSERR_INVALIDPARAM},
                      FormatCase{"Float", Tagged(Pcm(1, 44100, 32), 3), 20, DSERR_BADFORMAT},
                      FormatCase{"Adpcm", Tagged(Pcm(1, 44100, 4), 2), 20, DSERR_BADFORMAT},
                      FormatCase{"TwentyFourBits", Pcm(1, 44100, 24), 20, DSERR_BADFORMAT},
                      FormatCase{"SixChannels", Pcm(6, 44100, 16), 20, DSERR_BADFORMAT},
                      FormatCase{"NoChannels", Pcm(0, 44100, 16), 20, DSERR_BADFORMAT},
                      FormatCase{"WrongBlockAlign", BlockAlign(Pcm(2, 44100, 16), 2), 20, DSERR_INVALIDPARAM},
                      FormatCase{"NoRate", Pcm(1, 0, 16), 20, DSERR_INVALIDPARAM},
                      FormatCase{"LowestRate", Pcm(1, 100, 16), 20, DS_OK},
                      FormatCase{"BelowTheLowestRate", Pcm(1, 99, 16), 20, DSERR_INVALIDPARAM},
                      FormatCase{"HighestRate", Pcm(2, 200000, 16), 20, DS_OK},
                      FormatCase{"AboveTheHighestRate", Pcm(2, 200001, 16), 20, DSERR_INVALIDPARAM}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// The extensible header follows WAVEFORMATEX in memory. cbSize 22 counts the bytes after it: 2 for
// the valid-bits field, 4 for the channel mask and 16 for the SubFormat GUID.
TEST_F(SoundBuffers, ExtensiblePcmIsAcceptedAndOtherSubformatsRefused) {
    WAVEFORMATEXTENSIBLE extensible = {};
    extensible.Format = Pcm(1, 44100, 16);
    extensible.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    extensible.Format.cbSize = 22;
    extensible.Samples.wValidBitsPerSample = 16;
    extensible.dwChannelMask = 4;
    extensible.SubFormat = {0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    // Only the Format member's address is passed; the code under test has to read the extension
    // past it, guided by the tag and cbSize.
    EXPECT_EQ(Create(&extensible.Format), DS_OK);
    extensible.SubFormat.Data1 = 3;  // float samples
    EXPECT_EQ(Create(&extensible.Format), DSERR_BADFORMAT);
    // Data1 goes back to 1 so that the next check differs from the accepted format only in its
    // tag.
    extensible.SubFormat.Data1 = 1;
    extensible.Format.wFormatTag = 2;  // ADPCM, however long its extension
    EXPECT_EQ(Create(&extensible.Format), DSERR_BADFORMAT);
    // With the extensible tag restored, cbSize 0 is the only difference from the accepted format.
    extensible.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    extensible.Format.cbSize = 0;  // no room for the subformat
    EXPECT_EQ(Create(&extensible.Format), DSERR_BADFORMAT);
}

TEST_F(SoundBuffers, BadDescriptionsAreRefused) {
    WAVEFORMATEX format = Pcm(1, 22050, 16);
    // Create(nullptr) still passes a description, but with a null format pointer. The next checks
    // try a size of 0, one byte past DSBSIZE_MAX, and then no description at all.
    EXPECT_EQ(Create(nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(Create(&format, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(Create(&format, DSBSIZE_MAX + 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(system_->CreateSoundBuffer(nullptr, &buffer_, nullptr), DSERR_INVALIDPARAM);
}

TEST_F(SoundBuffers, LockHandsOutTheWholeBuffer) {
    WAVEFORMATEX format = Pcm(1, 22050, 16);
    ASSERT_EQ(Create(&format, 1000), DS_OK);
    // part2 and bytes2 start non-null and non-zero, so the checks below prove that Lock writes
    // null and 0 for the unused second part.
    LPVOID part1 = nullptr, part2 = &part1;
    DWORD bytes1 = 0, bytes2 = 99;
    // With DSBLOCK_ENTIREBUFFER the offset and size are ignored (both 0 here), and all 1000 bytes
    // come back in the first part.
    ASSERT_EQ(buffer_->Lock(0, 0, &part1, &bytes1, &part2, &bytes2, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_NE(part1, nullptr);
    EXPECT_EQ(bytes1, 1000u);
    EXPECT_EQ(part2, nullptr);
    EXPECT_EQ(bytes2, 0u);
    // Writing every byte shows that the whole reported range belongs to the buffer.
    std::memset(part1, 0x11, bytes1);
    EXPECT_EQ(buffer_->Unlock(part1, bytes1, part2, bytes2), DS_OK);
}

TEST_F(SoundBuffers, LockWrapsAroundTheEnd) {
    WAVEFORMATEX format = Pcm(1, 22050, 16);
    ASSERT_EQ(Create(&format, 1000), DS_OK);
    LPVOID part1 = nullptr, part2 = nullptr;
    DWORD bytes1 = 0, bytes2 = 0;
    // A lock from 800 for 400 bytes in a 1000-byte buffer gives 200 bytes up to the end (800 to
    // 999), then the other 200 from the start. part1 - part2 == 800 shows that part2 is the
    // buffer's first byte.
    ASSERT_EQ(buffer_->Lock(800, 400, &part1, &bytes1, &part2, &bytes2, 0), DS_OK);
    EXPECT_EQ(bytes1, 200u);
    EXPECT_EQ(bytes2, 200u);
    EXPECT_EQ(static_cast<char*>(part1) - static_cast<char*>(part2), 800);
    EXPECT_EQ(buffer_->Unlock(part1, bytes1, part2, bytes2), DS_OK);
    // An offset of 1000 equals the buffer size, so it is out of range even though the buffer
    // wraps.
    EXPECT_EQ(buffer_->Lock(1000, 10, &part1, &bytes1, &part2, &bytes2, 0), DSERR_INVALIDPARAM);
    int outside = 0;
    // Unlocking a pointer that did not come from this buffer is refused.
    EXPECT_EQ(buffer_->Unlock(&outside, 4, nullptr, 0), DSERR_INVALIDPARAM);
}

// DSBLOCK_FROMWRITECURSOR ignores the offset and starts at the write cursor,
// which for a stopped buffer is where the next play starts.
TEST_F(SoundBuffers, LockFromTheWriteCursorOfAStoppedBuffer) {
    WAVEFORMATEX format = Pcm(1, 22050, 16);
    ASSERT_EQ(Create(&format, 1000), DS_OK);
    LPVOID whole = nullptr, part1 = nullptr, part2 = nullptr;
    DWORD size = 0, bytes1 = 0, bytes2 = 0;
    // The buffer's base address is taken from a whole-buffer lock, so the position of the later
    // part can be measured from it.
    ASSERT_EQ(buffer_->Lock(0, 0, &whole, &size, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    buffer_->Unlock(whole, size, nullptr, 0);
    ASSERT_EQ(buffer_->SetCurrentPosition(500), DS_OK);
    // The offset 100 is ignored in favour of the cursor set to 500. 200 bytes fit before the end
    // at 1000, so there is no second part.
    ASSERT_EQ(buffer_->Lock(100, 200, &part1, &bytes1, &part2, &bytes2, DSBLOCK_FROMWRITECURSOR), DS_OK);
    EXPECT_EQ(static_cast<char*>(part1) - static_cast<char*>(whole), 500);
    EXPECT_EQ(bytes1, 200u);
    EXPECT_EQ(part2, nullptr);
    EXPECT_EQ(buffer_->Unlock(part1, bytes1, part2, bytes2), DS_OK);
}

// Calls the platform refuses, and what each returns. The sound system asked for
// comes back null when DirectSoundCreate fails, as COM's rules for out-parameters say.
TEST_F(SoundBuffers, RefusedCalls) {
    WAVEFORMATEX format = Pcm(1, 22050, 16);
    ASSERT_EQ(Create(&format, 1000), DS_OK);
    // Used as a device GUID for which the case expects no device to exist.
    static const GUID kUnknownDevice = {0x1c0ffee1, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
    // Any non-null IUnknown serves as the outer object, because each call must refuse aggregation
    // whatever the outer is.
    IUnknown* outer = reinterpret_cast<IUnknown*>(system_);
    // The out-pointers start non-null, so a null afterwards proves that the call wrote it.
    LPDIRECTSOUND made = system_;
    LPDIRECTSOUNDBUFFER madeBuffer = buffer_;
    // The description is valid, so the outer object is the only reason CreateSoundBuffer can
    // refuse.
    DSBUFFERDESC desc = {};
    desc.dwSize = 20;
    desc.dwBufferBytes = 1000;
    desc.lpwfxFormat = &format;
    LPVOID part = nullptr;
    DWORD bytes = 0;
    // nulled is the address of an out-pointer that must be null after the call, or null when the
    // case does not check one.
    const struct {
        const char* call;
        std::function<HRESULT()> make;
        HRESULT expected;
        const void* const* nulled;
    } cases[] = {
        {"DirectSoundCreate with nowhere to put it", [] { return DirectSoundCreate(nullptr, nullptr, nullptr); },
         DSERR_INVALIDPARAM, nullptr},
        {"DirectSoundCreate inside another object",
         [&] { return DirectSoundCreate(nullptr, &made, outer); }, DSERR_NOAGGREGATION,
         reinterpret_cast<const void* const*>(&made)},
        {"DirectSoundCreate on a device that is not there",
         [&] { made = system_; return DirectSoundCreate(&kUnknownDevice, &made, nullptr); }, DSERR_NODRIVER,
         reinterpret_cast<const void* const*>(&made)},
        {"CreateSoundBuffer inside another object",
         [&] { return system_->CreateSoundBuffer(&desc, &madeBuffer, outer); }, DSERR_NOAGGREGATION, nullptr},
        {"SetCooperativeLevel 0", [&] { return system_->SetCooperativeLevel(nullptr, 0); }, DSERR_INVALIDPARAM,
         nullptr},
        {"SetCooperativeLevel 5", [&] { return system_->SetCooperativeLevel(nullptr, 5); }, DSERR_INVALIDPARAM,
         nullptr},
        {"GetStatus with nowhere to put it", [&] { return buffer_->GetStatus(nullptr); }, DSERR_INVALIDPARAM,
         nullptr},
        {"Lock with nowhere to put the part", [&] { return buffer_->Lock(0, 10, nullptr, &bytes, nullptr, nullptr, 0); },
         DSERR_INVALIDPARAM, nullptr},
        {"Lock with nowhere to put its size", [&] { return buffer_->Lock(0, 10, &part, nullptr, nullptr, nullptr, 0); },
         DSERR_INVALIDPARAM, nullptr},
        {"Play with its reserved value not 0", [&] { return buffer_->Play(1, 0, 0); }, DSERR_INVALIDPARAM, nullptr},
        {"SetCurrentPosition at the end", [&] { return buffer_->SetCurrentPosition(1000); }, DSERR_INVALIDPARAM,
         nullptr},
    };
    // The cases run in order and share made through the lambdas' reference captures, so each
    // case's set-up depends on the one before it.
    for (const auto& c : cases) {
        EXPECT_EQ(c.make(), c.expected) << c.call;
        if (c.nulled) {
            EXPECT_EQ(*c.nulled, nullptr) << c.call;
        }
    }
    // None of the refused calls, Play(1, 0, 0) among them, may have started the buffer.
    EXPECT_FALSE(Playing());
}

// Each buffer's voice goes back when it is released: many more buffers than
// could play at once are made one after another.
TEST_F(SoundBuffers, ManyBuffersMadeInTurn) {
    WAVEFORMATEX format = Pcm(1, 22050, 16);
    // Create releases the previous buffer each time, so only one exists at once; << i reports
    // which round failed.
    for (int i = 0; i < 600; ++i) ASSERT_EQ(Create(&format, 1000), DS_OK) << i;
}

TEST_F(SoundBuffers, PlayBeforeUnlockIsSilentButWorks) {
    WAVEFORMATEX format = Pcm(1, 22050, 16);
    // 22050 frames per second × 2 bytes × 4 = 176400 bytes.
    ASSERT_EQ(Create(&format, 22050 * 2 * 4), DS_OK);  // four seconds
    EXPECT_EQ(buffer_->Play(0, 0, 0), DS_OK);
    EXPECT_TRUE(Playing());
    // Nothing has been uploaded yet, so a cursor that moves shows that playback runs over the
    // untouched bytes.
    ASSERT_TRUE(fakes::Eventually([&] { return Position() > 0; })) << "it plays";
    DWORD before = Position();
    LPVOID part1 = nullptr;
    DWORD bytes1 = 0;
    // The lock and unlock of the whole buffer happen while it plays.
    ASSERT_EQ(buffer_->Lock(0, 0, &part1, &bytes1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(buffer_->Unlock(part1, bytes1, nullptr, 0), DS_OK);
    EXPECT_TRUE(Playing()) << "the upload does not stop it";
    EXPECT_GE(Position(), before) << "nor take it back to the start";
    EXPECT_EQ(buffer_->Stop(), DS_OK);
    EXPECT_FALSE(Playing());
}

TEST_F(SoundBuffers, RewindAndPlayRestartsAPlayingSound) {
    WAVEFORMATEX format = Pcm(1, 22050, 16);
    ASSERT_EQ(Create(&format, 22050 * 2 * 4), DS_OK);  // four seconds
    ASSERT_EQ(buffer_->Play(0, 0, 0), DS_OK);
    // 22050 bytes is half a second at 44100 bytes per second, leaving a clear gap for the rewind
    // to show.
    ASSERT_TRUE(fakes::Eventually([&] { return Position() > 22050u; })) << "it plays on";
    DWORD before = Position();
    // Neither call's result is checked; the test judges only the position and status that follow.
    buffer_->SetCurrentPosition(0);
    buffer_->Play(0, 0, 0);
    EXPECT_LT(Position(), before);
    EXPECT_TRUE(Playing());
}

TEST_F(SoundBuffers, StopKeepsThePositionAndAPlayedOutSoundStartsAgain) {
    WAVEFORMATEX format = Pcm(1, 22050, 16);
    // 22050 frames × 2 bytes = 44100 bytes, one second.
    const DWORD size = 22050 * 2;  // one second
    ASSERT_EQ(Create(&format, size), DS_OK);
    ASSERT_EQ(buffer_->Play(0, 0, 0), DS_OK);
    ASSERT_TRUE(fakes::Eventually([&] { return Position() > 0; })) << "it plays";
    buffer_->Stop();
    DWORD stoppedAt = Position();
    EXPECT_GT(stoppedAt, 0u);
    EXPECT_LT(stoppedAt, size);
    EXPECT_FALSE(Playing());
    // Play after Stop resumes from stoppedAt rather than from 0.
    buffer_->Play(0, 0, 0);
    EXPECT_GE(Position(), stoppedAt) << "it goes on from where it stopped";
    // Without the looping flag the buffer stops at its end on its own.
    ASSERT_TRUE(fakes::Eventually([&] { return !Playing(); })) << "a sound played once ends";
    // Once a one-shot play has ended, the position is back at 0, so the next Play starts from the
    // beginning.
    EXPECT_EQ(Position(), 0u);
    buffer_->Play(0, 0, 0);
    EXPECT_TRUE(Playing());
}

TEST_F(SoundBuffers, LoopingKeepsPlaying) {
    WAVEFORMATEX format = Pcm(1, 22050, 16);
    // 22050 × 2 / 10 = 4410 bytes. The cursor comes round quickly, so a wrap is seen within the
    // poll.
    ASSERT_EQ(Create(&format, 22050 * 2 / 10), DS_OK);  // 0.1 s
    ASSERT_EQ(buffer_->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    DWORD last = 0;
    // last starts at 0, and the cursor only moves forward within one pass, so a reading below the
    // previous one can only follow a wrap to the start.
    ASSERT_TRUE(fakes::Eventually([&] {
        DWORD now = Position();
        bool wrapped = now < last;
        last = now;
        return wrapped;
    })) << "it comes round to the start";
    DWORD status = 0;
    buffer_->GetStatus(&status);
    // The status must be exactly these two bits, with nothing else set.
    EXPECT_EQ(status, (DWORD)(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
}

// What a buffer holds is counted against the process's memory for as long as
// it lives: its own bytes and OpenAL's copy of them, which holds a mono buffer's
// frames doubled as two channels; nothing else of its size stays.
TEST_F(SoundBuffers, ItsBytesAndOpenAlsCopyAreInTheBudget) {
    // 4 MiB, that is 4194304 bytes per buffer.
    const DWORD size = 4 << 20;
    for (WORD channels : {1, 2}) {
        WAVEFORMATEX format = Pcm(channels, 22050, 16);
        const uint64_t before = standin::BytesReserved();
        ASSERT_EQ(Create(&format, size), DS_OK);
        LPVOID part1 = nullptr;
        DWORD bytes1 = 0;
        ASSERT_EQ(buffer_->Lock(0, 0, &part1, &bytes1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        ASSERT_EQ(buffer_->Unlock(part1, bytes1, nullptr, 0), DS_OK);
        // Mono counts 3 copies: its own bytes plus OpenAL's copy doubled to two channels. Stereo
        // counts 2. For mono, held must be at least 12 MiB and below 12 MiB + 256 KiB.
        const uint64_t held = standin::BytesReserved() - before, copies = channels == 1 ? 3 : 2;
        EXPECT_GE(held, copies * size) << channels << " channels";
        EXPECT_LT(held, copies * size + size / 16) << channels << " channels";
        // After the release, the reserved total must drop back to its value before the buffer.
        buffer_->Release();
        buffer_ = nullptr;
        EXPECT_EQ(standin::BytesReserved(), before) << channels << " channels";
    }
}

TEST_F(SoundBuffers, ABufferOutlivesItsSystemsLastOtherReference) {
    WAVEFORMATEX format = Pcm(1, 22050, 16);
    ASSERT_EQ(Create(&format, 1000), DS_OK);
    // The fixture's reference to the system goes; the buffer's own hold must keep it working.
    // system_ is set to null so TearDown skips it.
    system_->Release();
    system_ = nullptr;
    EXPECT_EQ(buffer_->Play(0, 0, 0), DS_OK);
}

// The game's loader on the real system: a data chunk that claims more than
// its file holds gets a buffer of the size it claims, with the bytes that are
// there at its start; a claim beyond the largest buffer is refused.
TEST_F(SoundBuffers, LoadingGivesTheDataChunkTheSizeItStates) {
    using namespace fakes::riff;
    fakes::TempFolder folder;
    // The data chunk carries only these 6 bytes but claims 5000.
    Bytes samples = {1, 2, 3, 4, 5, 6};
    std::string path = folder.Write("claims.wav", Form("WAVE", {Chunk("fmt ", PcmFormat(1, 22050, 16)), Chunk("data", samples, 5000)}));
    // LoadWaveBuffer reports success as 0 and fills buffer_, which TearDown then releases.
    ASSERT_EQ(LoadWaveBuffer(&system_, &buffer_, path.c_str()), 0);
    LPVOID bytes = nullptr;
    DWORD size = 0;
    ASSERT_EQ(buffer_->Lock(0, 0, &bytes, &size, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(size, 5000u);
    // The file's 6 bytes must open the buffer.
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), static_cast<unsigned char*>(bytes)));
    buffer_->Unlock(bytes, size, nullptr, 0);

    // The claim is one byte past DSBSIZE_MAX, which the loader must refuse.
    std::string huge = folder.Write("huge.wav", Form("WAVE", {Chunk("fmt ", PcmFormat(1, 22050, 16)), Chunk("data", samples, DSBSIZE_MAX + 1)}));
    LPDIRECTSOUNDBUFFER refused = nullptr;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LoadWaveBuffer(&system_, &refused, huge.c_str()), E_FAIL);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(refused, nullptr);
    // The refusal must be exactly one line on standard error.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// A file the loader refuses fails with one line that names it and says why,
// also where the refusal is the sound system's, which is handed the file's
// format and size but not its name.
struct BadWave {
    // name is both the file's stem and the test instance's name.
    const char* name;
    fakes::riff::Bytes bytes;
    // says is the reason text expected after the file's path and ": ".
    const char* says;
    bool budgetFull;  // the process has no room left
};

class LoadingABadFile : public SoundBuffers, public ::testing::WithParamInterface<BadWave> {};

// The checks require the reason on a line of the form "path: reason" and require that newline to
// be the only one written.
TEST_P(LoadingABadFile, SaysWhyInOneLineNamingTheFile) {
    fakes::TempFolder folder;
    std::string path = folder.Write(std::string(GetParam().name) + ".wav", GetParam().bytes);
    // When budgetFull is set, taken fills the reserve up to 2 << 30 bytes (2 GiB) counted from
    // what is already reserved. Otherwise it is 0, and ReserveBytes(0) must still succeed.
    uint64_t taken = GetParam().budgetFull ? (uint64_t(2) << 30) - standin::BytesReserved() : 0;
    ASSERT_TRUE(standin::ReserveBytes(taken));
    LPDIRECTSOUNDBUFFER refused = nullptr;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LoadWaveBuffer(&system_, &refused, path.c_str()), E_FAIL);
    std::string said = ::testing::internal::GetCapturedStderr();
    // The reserve is given back straight after the load, before any check.
    standin::ReleaseBytes(taken);
    EXPECT_EQ(refused, nullptr);
    EXPECT_NE(said.find(path + ": " + GetParam().says + "\n"), std::string::npos) << said;
    // The first newline must be the last character, so there is one line and nothing after it.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

using fakes::riff::Chunk;
using fakes::riff::Form;
using fakes::riff::PcmFormat;

// The no-room case claims 268435454 bytes, inside the range that beyond_any_buffer's message gives
// (4 to 268435455), so only the full budget can refuse it. The slow case's 50 Hz lies below the
// lowest rate accepted earlier (100 Hz).
INSTANTIATE_TEST_SUITE_P(
    Files, LoadingABadFile,
    ::testing::Values(
        BadWave{"empty", {}, "no RIFF form 'WAVE'", false},
        BadWave{"words", {'n', 'o', ' ', 's', 'o', 'u', 'n', 'd', ' ', 'h', 'e', 'r', 'e'}, "no RIFF form 'WAVE'", false},
        BadWave{"float", Form("WAVE", {Chunk("fmt ", PcmFormat(1, 22050, 32, 3)), Chunk("data", {0, 0, 0, 0})}),
                "unsupported sound format (tag 0x3, 1 channels, 32 bits)", false},
        BadWave{"slow", Form("WAVE", {Chunk("fmt ", PcmFormat(1, 50, 16)), Chunk("data", {0, 0, 0, 0})}),
                "inconsistent sound format (50 Hz, block 2)", false},
        BadWave{"beyond_any_buffer", Form("WAVE", {Chunk("fmt ", PcmFormat(1, 22050, 16)), Chunk("data", {}, DSBSIZE_MAX + 1)}),
                "a sound buffer of 268435456 bytes is refused (4 to 268435455)", false},
        BadWave{"no_room", Form("WAVE", {Chunk("fmt ", PcmFormat(1, 22050, 16)), Chunk("data", {0, 0}, 268435454)}),
                "no room for a sound buffer of 268435454 bytes", true}),
    [](const ::testing::TestParamInfo<BadWave>& info) { return std::string(info.param.name); });

// A process ends quietly whether it released its sound system or not: the
// devices are closed, and OpenAL has nothing to complain about on standard error.
// Each case runs in a process of its own, this program again with one test.
const char* const kExitCaseVariable = "DSOUND_EXIT_CASE";

TEST(SoundSystemAtExit, EndsQuietly) {
    char self[4096];
    // readlink does not end the path with a zero, so one byte is left free for the terminator
    // added below.
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = 0;
    for (const char* exitCase : {"released", "left open"}) {
        // The variable is set before popen so that the child inherits it, and unset after, so that
        // OneCase skips when this process reaches it.
        setenv(kExitCaseVariable, exitCase, 1);
        // The quotes keep a path with spaces whole. The order 2>&1 >/dev/null sends the child's
        // standard error into the pipe and throws away its standard output, which carries the test
        // report.
        std::string command = std::string("'") + self + "' --gtest_filter=SoundSystemAtExit.OneCase 2>&1 >/dev/null";
        FILE* child = popen(command.c_str(), "r");
        unsetenv(kExitCaseVariable);
        ASSERT_TRUE(child);
        std::string said;
        char line[512];
        while (std::fgets(line, sizeof line, child)) said += line;
        // pclose returns the child's exit status, and 0 means it exited normally with code 0.
        EXPECT_EQ(pclose(child), 0) << exitCase;
        EXPECT_EQ(said, "") << exitCase;
    }
}

// The process that EndsQuietly starts; on its own it does nothing.
TEST(SoundSystemAtExit, OneCase) {
    const char* exitCase = getenv(kExitCaseVariable);
    // Without the variable set, the test skips, so a normal run of the whole program does nothing
    // here.
    if (!exitCase) GTEST_SKIP() << "run by EndsQuietly";
    LPDIRECTSOUND system = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &system, nullptr), DS_OK);
    // In "left open" the system is never released before the process ends.
    if (std::string(exitCase) == "released") system->Release();
}

}  // namespace
