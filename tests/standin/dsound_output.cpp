// What the sound system plays reaches OpenAL Soft's wave-file output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <dsound.h>
#include "fakes/eventually.h"

namespace {

// The output device is configured at this same rate, so each output frame lines up with one buffer
// frame.
const DWORD kRate = 22050;
const double kPi = 3.14159265358979323846;

// The process id in the name keeps runs in parallel from sharing a file.
std::string OutputPath() { return "/tmp/dsound_output_" + std::to_string(getpid()) + ".wav"; }

// OpenAL Soft reads its configuration once, before the first device opens.
struct WaveOutputConfig {
    // The object is global, so it is built before main and therefore before any test opens a
    // device. It writes a configuration that picks the wave driver at kRate with stereo 16-bit
    // output, and turns off HRTF, the limiter and dither, since the tests compare samples to
    // within 0.001.
    WaveOutputConfig() {
        std::string config = "/tmp/dsound_output_" + std::to_string(getpid()) + ".conf";
        FILE* file = std::fopen(config.c_str(), "w");
        std::fprintf(file,
                     "[general]\ndrivers=wave\nfrequency=%u\nchannels=stereo\nsample-type=int16\n"
                     "hrtf=false\noutput-limiter=false\ndither=false\n[wave]\nfile=%s\n",
                     (unsigned)kRate, OutputPath().c_str());
        std::fclose(file);
        // The environment variable is removed so that it cannot choose a driver other than the
        // file's.
        unsetenv("ALSOFT_DRIVERS");
        // ALSOFT_CONF points OpenAL Soft at the file written above.
        setenv("ALSOFT_CONF", config.c_str(), 1);
    }
} g_WaveOutputConfig;

// The output file's samples, each channel in [-1, 1].
struct Output {
    std::vector<double> left, right;
};

// ReadOutput returns empty channels when there is no file yet, and PlayedFrames relies on this
// while waiting.
Output ReadOutput() {
    Output out;
    FILE* file = std::fopen(OutputPath().c_str(), "rb");
    if (!file) return out;
    std::vector<unsigned char> bytes;
    unsigned char block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
    std::fclose(file);
    // The first 12 bytes are the RIFF header: "RIFF", its size and "WAVE".
    size_t at = 12;
    // Each chunk has a 4-byte id and a little-endian 4-byte size. Chunks are skipped until "data"
    // or until fewer than 8 bytes remain.
    while (at + 8 <= bytes.size() && std::string(bytes.begin() + at, bytes.begin() + at + 4) != "data") {
        size_t size = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | (size_t)bytes[at + 7] << 24;
        at += 8 + size;
    }
    // Frames are read to the end of the file, four bytes at a time: left then right, each a
    // little-endian int16 divided by 32768. For example, bytes 0x00 0x40 give 16384, which is 0.5.
    // A trailing partial frame is dropped.
    for (at += 8; at + 3 < bytes.size(); at += 4) {
        out.left.push_back((int16_t)(bytes[at] | bytes[at + 1] << 8) / 32768.0);
        out.right.push_back((int16_t)(bytes[at + 2] | bytes[at + 3] << 8) / 32768.0);
    }
    return out;
}

// Gives the first index above 0.01 in magnitude, or s.size() when there is none; callers compare
// the result with the size to detect silence.
size_t FirstSound(const std::vector<double>& s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > 0.01) return i;
    return s.size();
}

// Frames written since the first sound on either channel; 0 before it.
size_t PlayedFrames() {
    // The file is read again on each call, since the device keeps writing it while sound plays.
    Output out = ReadOutput();
    size_t start = std::min(FirstSound(out.left), FirstSound(out.right));
    return start < out.left.size() ? out.left.size() - start : 0;
}

bool PlayedFor(double seconds) {
    // The wait is for seconds × kRate frames; for example, 0.7 s is 15435 frames after the first
    // sound.
    return fakes::Eventually([&] { return PlayedFrames() >= (size_t)(seconds * kRate); });
}

// Runs `play` on a fresh sound system and returns what came out.
Output CaptureChannels(const std::function<void(LPDIRECTSOUND)>& play) {
    // The old file is removed so that the file read afterwards holds only this run. If the system
    // cannot be made, the result is empty, and the callers' size checks fail.
    std::remove(OutputPath().c_str());
    LPDIRECTSOUND system = nullptr;
    if (DirectSoundCreate(nullptr, &system, nullptr) != DS_OK) return {};
    play(system);
    // The file is read only after the system is released.
    system->Release();
    return ReadOutput();
}

// Both channels summed, in [-2, 2].
std::vector<double> Capture(const std::function<void(LPDIRECTSOUND)>& play) {
    Output out = CaptureChannels(play);
    // Sized by the left channel; ReadOutput always pushes left and right together, so both have
    // the same length.
    std::vector<double> sum(out.left.size());
    for (size_t i = 0; i < sum.size(); ++i) sum[i] = out.left[i] + out.right[i];
    return sum;
}

// A buffer of `channels` and `bits` at kRate whose samples are wave(channel, frame) in [-1, 1].
LPDIRECTSOUNDBUFFER Filled(LPDIRECTSOUND system, WORD channels, WORD bits, DWORD frames,
                           const std::function<double(int, DWORD)>& wave) {
    // Block align is bytes per frame; for example, stereo 16-bit gives 4.
    WORD align = (WORD)(channels * bits / 8);
    // Aggregate order: tag, channels, rate, bytes per second, block align, bits, cbSize.
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, channels, kRate, kRate * align, align, bits, 0};
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(DSBUFFERDESC1);
    desc.dwBufferBytes = frames * align;
    desc.lpwfxFormat = &format;
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    // Returns null when the buffer is refused; callers ASSERT_NE on the result.
    if (system->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK) return nullptr;
    LPVOID part1 = nullptr;
    DWORD bytes1 = 0;
    // Samples are written interleaved, frame by frame and channel by channel, into the single part
    // of a whole-buffer lock.
    buffer->Lock(0, 0, &part1, &bytes1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    unsigned char* bytes = static_cast<unsigned char*>(part1);
    for (DWORD frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            double value = wave(channel, frame);
            // 8-bit samples are unsigned and centred on 128; 0.5 becomes 128 + lround(63.5) = 192.
            if (bits == 8) {
                *bytes++ = (unsigned char)(128 + std::lround(127.0 * value));
            } else {
                // 16-bit samples are signed and little-endian, low byte first; 0.5 becomes
                // lround(16383.5) = 16384.
                int16_t sample = (int16_t)std::lround(32767.0 * value);
                *bytes++ = (unsigned char)(sample & 0xff);
                *bytes++ = (unsigned char)((sample >> 8) & 0xff);
            }
        }
    }
    buffer->Unlock(part1, bytes1, nullptr, 0);
    return buffer;
}

// At 440 Hz one cycle spans about 50.1 frames of kRate.
double Sine(double frequency, DWORD frame) { return std::sin(2 * kPi * frequency * frame / kRate); }

// The tone is mono and 16-bit, with seconds × kRate frames; 0.5 s gives 11025 frames.
LPDIRECTSOUNDBUFFER Tone(LPDIRECTSOUND system, double frequency, double seconds, double level) {
    return Filled(system, 1, 16, (DWORD)(seconds * kRate),
                  [&](int, DWORD frame) { return level * Sine(frequency, frame); });
}

// Covers the range from `from` up to but not including `to`, with `to` clipped to the data. An
// empty range gives 0.
double Rms(const std::vector<double>& s, size_t from, size_t to) {
    double sum = 0;
    to = std::min(to, s.size());
    if (from >= to) return 0;
    for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
    return std::sqrt(sum / (to - from));
}

// The strength of one frequency over a stretch, as the amplitude of that sine.
double Strength(const std::vector<double>& s, size_t from, size_t to, double frequency) {
    // The stretch is correlated with a cosine and a sine at the frequency. For a sine of amplitude
    // A over the stretch, the magnitude of the pair comes to about A × n / 2, so doubling it and
    // dividing by n gives about A whatever the phase.
    double re = 0, im = 0;
    to = std::min(to, s.size());
    if (from >= to) return 0;
    for (size_t i = from; i < to; ++i) {
        re += s[i] * std::cos(2 * kPi * frequency * i / kRate);
        im += s[i] * std::sin(2 * kPi * frequency * i / kRate);
    }
    return 2 * std::hypot(re, im) / (to - from);
}

TEST(SoundOutput, PlayedSamplesReachTheOutput) {
    std::vector<double> out = Capture([](LPDIRECTSOUND system) {
        // Capture sums both channels. Since a mono buffer comes out unchanged on each side, this
        // 0.5 tone reaches about 1.0 in the sum, well over the 0.2 checked.
        LPDIRECTSOUNDBUFFER tone = Tone(system, 440, 0.5, 0.5);
        ASSERT_NE(tone, nullptr);
        tone->SetCurrentPosition(0);
        tone->Play(0, 0, 0);
        EXPECT_TRUE(PlayedFor(0.7));
        tone->Release();
    });
    size_t start = FirstSound(out);
    ASSERT_LT(start, out.size()) << "nothing came out";
    // The 440 Hz and 1000 Hz strengths are measured over the 8820 frames (0.4 s) after the first
    // sound.
    size_t end = start + kRate * 4 / 10;
    EXPECT_GT(Strength(out, start, end, 440), 0.2);
    EXPECT_LT(Strength(out, start, end, 1000), 0.02);
    // Frames 13230 to 15435 after the start fall 0.1 to 0.2 s past the tone's 0.5 s end.
    EXPECT_LT(Rms(out, start + kRate * 6 / 10, start + kRate * 7 / 10), 0.005) << "played once, it ends";
}

TEST(SoundOutput, LoopingKeepsPlaying) {
    std::vector<double> out = Capture([](LPDIRECTSOUND system) {
        LPDIRECTSOUNDBUFFER tone = Tone(system, 441, 0.1, 0.5);
        ASSERT_NE(tone, nullptr);
        tone->Play(0, 0, DSBPLAY_LOOPING);
        EXPECT_TRUE(PlayedFor(0.7));
        tone->Release();
    });
    size_t start = FirstSound(out);
    ASSERT_LT(start, out.size());
    // 0.5 to 0.7 s after the start lies well past the 0.1 s buffer, so the tone found there can
    // only come from looping.
    EXPECT_GT(Strength(out, start + kRate / 2, start + kRate * 7 / 10, 441), 0.2);
}

TEST(SoundOutput, StopSilences) {
    std::vector<double> out = Capture([](LPDIRECTSOUND system) {
        LPDIRECTSOUNDBUFFER tone = Tone(system, 441, 0.1, 0.5);
        ASSERT_NE(tone, nullptr);
        tone->Play(0, 0, DSBPLAY_LOOPING);
        EXPECT_TRUE(PlayedFor(0.1));
        // The frame count at the moment of Stop; the wait that follows lets half a second more of
        // output be written.
        size_t stoppedAt = PlayedFrames();
        tone->Stop();
        EXPECT_TRUE(fakes::Eventually([&] { return PlayedFrames() >= stoppedAt + kRate / 2; }));
        tone->Release();
    });
    size_t start = FirstSound(out);
    ASSERT_LT(start, out.size());
    EXPECT_GT(Rms(out, start, start + kRate / 10), 0.1);
    // The last 4410 frames (0.2 s) of the output. min keeps the subtraction from wrapping when the
    // output is shorter than that.
    size_t last = out.size() - std::min(out.size(), (size_t)kRate / 5);
    EXPECT_LT(Rms(out, last, out.size()), 0.001);
}

TEST(SoundOutput, SixSoundsAtOnce) {
    const double frequencies[6] = {300, 500, 700, 900, 1100, 1300};
    std::vector<double> out = Capture([&](LPDIRECTSOUND system) {
        LPDIRECTSOUNDBUFFER tones[6];
        for (int i = 0; i < 6; ++i) {
            // Six tones at 0.12 peak to 0.72 per channel together, which stays below full scale.
            tones[i] = Tone(system, frequencies[i], 1.0, 0.12);
            ASSERT_NE(tones[i], nullptr);
        }
        for (LPDIRECTSOUNDBUFFER tone : tones) tone->Play(0, 0, 0);
        EXPECT_TRUE(PlayedFor(0.5));
        for (LPDIRECTSOUNDBUFFER tone : tones) tone->Release();
    });
    size_t start = FirstSound(out);
    ASSERT_LT(start, out.size());
    for (double frequency : frequencies)
        EXPECT_GT(Strength(out, start + kRate / 10, start + kRate / 2, frequency), 0.05) << frequency << " Hz";
}

// A buffer made without control flags plays at full volume with the pan at the
// centre: a mono buffer's samples come out unchanged on both channels, and a
// stereo buffer's left and right channels each come out unchanged on their own
// side only, sample for sample. Channel 0 holds 440 Hz at 0.5; channel 1
// (stereo) 660 Hz at 0.25; both start at their peak.
struct LevelCase {
    const char* name;
    WORD channels, bits;
    double left440, left660, right440, right660;
};

class SoundLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(SoundLevels, EachChannelAtTheBuffersOwnLevel) {
    const LevelCase& c = GetParam();
    // Cosine starts each channel at its peak, so the first frame clears FirstSound's 0.01
    // threshold. That lines output frame start up with buffer frame 0.
    auto wave = [](int channel, DWORD frame) {
        return channel == 0 ? 0.5 * std::cos(2 * kPi * 440 * frame / kRate)
                            : 0.25 * std::cos(2 * kPi * 660 * frame / kRate);
    };
    Output out = CaptureChannels([&](LPDIRECTSOUND system) {
        LPDIRECTSOUNDBUFFER tone = Filled(system, c.channels, c.bits, kRate / 2, wave);
        ASSERT_NE(tone, nullptr);
        tone->Play(0, 0, 0);
        EXPECT_TRUE(PlayedFor(0.4));
        tone->Release();
    });
    size_t start = std::min(FirstSound(out.left), FirstSound(out.right));
    ASSERT_LT(start, out.left.size()) << "nothing came out";
    // The strengths are measured from 0.05 s to 0.4 s after the start, inside the buffer's 0.5 s.
    size_t from = start + kRate / 20, to = start + kRate * 2 / 5;
    EXPECT_NEAR(Strength(out.left, from, to, 440), c.left440, 0.02);
    EXPECT_NEAR(Strength(out.left, from, to, 660), c.left660, 0.02);
    EXPECT_NEAR(Strength(out.right, from, to, 440), c.right440, 0.02);
    EXPECT_NEAR(Strength(out.right, from, to, 660), c.right660, 0.02);
    // The 8-bit step of about 1/128 (0.0078) fits within 0.01; the 16-bit error is far below
    // 0.001.
    const double step = c.bits == 8 ? 0.01 : 0.001;
    for (DWORD frame = 0; frame < 100; ++frame) {
        EXPECT_NEAR(out.left[start + frame], wave(0, frame), step) << frame;
        // wave(c.channels - 1) compares the right side with channel 0 for a mono buffer and with
        // channel 1 for a stereo one.
        EXPECT_NEAR(out.right[start + frame], wave(c.channels - 1, frame), step) << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundLevels,
                         ::testing::Values(LevelCase{"Mono16", 1, 16, 0.5, 0, 0.5, 0},
                                           LevelCase{"Mono8", 1, 8, 0.5, 0, 0.5, 0},
                                           LevelCase{"Stereo16", 2, 16, 0.5, 0, 0, 0.25},
                                           LevelCase{"Stereo8", 2, 8, 0.5, 0, 0, 0.25}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// The play position counts the buffer's bytes: a buffer of 0.6 s holds 440 Hz
// in its first half and 660 Hz in its second, and a play from a position set
// before it starts there. Each channel carries the same tone at 0.5.
struct PositionCase {
    const char* name;
    WORD channels, bits;
    bool fromHalf;
};

class SoundPositions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(SoundPositions, PlayStartsAtThePositionSet) {
    const PositionCase& c = GetParam();
    // 13230 frames, so the second half starts at frame 6615.
    const DWORD frames = kRate * 6 / 10;
    Output out = CaptureChannels([&](LPDIRECTSOUND system) {
        LPDIRECTSOUNDBUFFER halves = Filled(system, c.channels, c.bits, frames, [&](int, DWORD frame) {
            return 0.5 * Sine(frame < frames / 2 ? 440 : 660, frame);
        });
        ASSERT_NE(halves, nullptr);
        // The position is in bytes: half the frames times bytes per frame. For stereo 16-bit that
        // is 6615 × 4 = 26460.
        halves->SetCurrentPosition(c.fromHalf ? frames / 2 * c.channels * c.bits / 8 : 0);
        halves->Play(0, 0, 0);
        EXPECT_TRUE(PlayedFor(0.55));
        halves->Release();
    });
    size_t start = FirstSound(out.left);
    ASSERT_LT(start, out.left.size()) << "nothing came out";
    size_t from = start + kRate / 20, to = start + kRate / 4;
    for (const std::vector<double>* channel : {&out.left, &out.right}) {
        EXPECT_NEAR(Strength(*channel, from, to, 440), c.fromHalf ? 0 : 0.5, 0.02);
        EXPECT_NEAR(Strength(*channel, from, to, 660), c.fromHalf ? 0.5 : 0, 0.02);
    }
    // From the middle only 0.3 s remain, so 0.4 to 0.5 s after the start must be silent. From the
    // start, 0.35 to 0.55 s lies past 0.3 s, in the 660 Hz half.
    if (c.fromHalf) EXPECT_LT(Rms(out.left, start + kRate * 4 / 10, start + kRate / 2), 0.005) << "it ends at the end";
    else EXPECT_NEAR(Strength(out.left, start + kRate * 7 / 20, start + kRate * 11 / 20, 660), 0.5, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundPositions,
                         ::testing::Values(PositionCase{"Mono16FromTheStart", 1, 16, false},
                                           PositionCase{"Mono16FromTheMiddle", 1, 16, true},
                                           PositionCase{"Mono8FromTheMiddle", 1, 8, true},
                                           PositionCase{"Stereo16FromTheMiddle", 2, 16, true},
                                           PositionCase{"Stereo8FromTheStart", 2, 8, false}),
                         [](const ::testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

// A long sound (it goes to OpenAL in parts) comes out sample for sample, and
// looping goes on from its end to its start: 440 Hz at 0.5 for 1.6 s, looping.
TEST(LongSound, ComesOutWholeAndLoops) {
    // 35280 frames, sent to OpenAL in parts.
    const DWORD frames = kRate * 16 / 10;
    auto wave = [](DWORD frame) { return 0.5 * std::cos(2 * kPi * 440 * frame / kRate); };
    Output out = CaptureChannels([&](LPDIRECTSOUND system) {
        LPDIRECTSOUNDBUFFER sound = Filled(system, 1, 16, frames, [&](int, DWORD frame) { return wave(frame); });
        ASSERT_NE(sound, nullptr);
        sound->Play(0, 0, DSBPLAY_LOOPING);
        EXPECT_TRUE(PlayedFor(1.8));
        sound->Release();
    });
    size_t start = FirstSound(out.left);
    // 37485 frames, 0.1 s beyond the buffer's end, so the first wrap is compared too.
    const DWORD compared = kRate * 17 / 10;
    ASSERT_LT(start + compared, out.left.size()) << "too little came out";
    size_t wrong = 0, firstWrong = 0;
    for (DWORD k = 0; k < compared; ++k) {
        // k % frames maps each output frame back to its buffer frame across the loop.
        double expected = wave(k % frames);
        if (std::fabs(out.left[start + k] - expected) > 0.001 || std::fabs(out.right[start + k] - expected) > 0.001)
            if (wrong++ == 0) firstWrong = k;
    }
    EXPECT_EQ(wrong, 0u) << "the first at frame " << firstWrong;
}

}  // namespace
