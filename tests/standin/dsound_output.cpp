// What the sound system plays reaches OpenAL Soft's wave-file output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <dsound.h>

namespace {

const DWORD kRate = 22050;
const double kPi = 3.14159265358979323846;

std::string OutputPath() { return "/tmp/dsound_output_" + std::to_string(getpid()) + ".wav"; }

// OpenAL Soft reads its configuration once, before the first device opens.
struct WaveOutputConfig {
    WaveOutputConfig() {
        std::string config = "/tmp/dsound_output_" + std::to_string(getpid()) + ".conf";
        FILE* file = std::fopen(config.c_str(), "w");
        std::fprintf(file,
                     "[general]\ndrivers=wave\nfrequency=%u\nchannels=stereo\nsample-type=int16\n"
                     "hrtf=false\noutput-limiter=false\ndither=false\n[wave]\nfile=%s\n",
                     (unsigned)kRate, OutputPath().c_str());
        std::fclose(file);
        unsetenv("ALSOFT_DRIVERS");
        setenv("ALSOFT_CONF", config.c_str(), 1);
    }
} g_WaveOutputConfig;

void Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The output file's samples, both channels summed, in [-2, 2].
std::vector<double> ReadOutput() {
    std::vector<double> samples;
    FILE* file = std::fopen(OutputPath().c_str(), "rb");
    if (!file) return samples;
    std::vector<unsigned char> bytes;
    unsigned char block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
    std::fclose(file);
    size_t at = 12;
    while (at + 8 <= bytes.size() && std::string(bytes.begin() + at, bytes.begin() + at + 4) != "data") {
        size_t size = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | (size_t)bytes[at + 7] << 24;
        at += 8 + size;
    }
    for (at += 8; at + 3 < bytes.size(); at += 4) {
        int left = (int16_t)(bytes[at] | bytes[at + 1] << 8);
        int right = (int16_t)(bytes[at + 2] | bytes[at + 3] << 8);
        samples.push_back((left + right) / 32768.0);
    }
    return samples;
}

// Runs `play` on a fresh sound system and returns what came out.
std::vector<double> Capture(const std::function<void(LPDIRECTSOUND)>& play) {
    std::remove(OutputPath().c_str());
    LPDIRECTSOUND system = nullptr;
    if (DirectSoundCreate(nullptr, &system, nullptr) != DS_OK) return {};
    play(system);
    system->Release();
    return ReadOutput();
}

LPDIRECTSOUNDBUFFER Tone(LPDIRECTSOUND system, double frequency, double seconds, double level) {
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, kRate, kRate * 2, 2, 16, 0};
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(DSBUFFERDESC1);
    desc.dwBufferBytes = (DWORD)(seconds * kRate) * 2;
    desc.lpwfxFormat = &format;
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    if (system->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK) return nullptr;
    LPVOID part1 = nullptr;
    DWORD bytes1 = 0;
    buffer->Lock(0, 0, &part1, &bytes1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    int16_t* samples = static_cast<int16_t*>(part1);
    for (DWORD i = 0; i < bytes1 / 2; ++i)
        samples[i] = (int16_t)std::lround(32767.0 * level * std::sin(2 * kPi * frequency * i / kRate));
    buffer->Unlock(part1, bytes1, nullptr, 0);
    return buffer;
}

double Rms(const std::vector<double>& s, size_t from, size_t to) {
    double sum = 0;
    to = std::min(to, s.size());
    if (from >= to) return 0;
    for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
    return std::sqrt(sum / (to - from));
}

// The strength of one frequency over a stretch, as the amplitude of that sine.
double Strength(const std::vector<double>& s, size_t from, size_t to, double frequency) {
    double re = 0, im = 0;
    to = std::min(to, s.size());
    if (from >= to) return 0;
    for (size_t i = from; i < to; ++i) {
        re += s[i] * std::cos(2 * kPi * frequency * i / kRate);
        im += s[i] * std::sin(2 * kPi * frequency * i / kRate);
    }
    return 2 * std::hypot(re, im) / (to - from);
}

size_t FirstSound(const std::vector<double>& s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > 0.01) return i;
    return s.size();
}

TEST(SoundOutput, PlayedSamplesReachTheOutput) {
    std::vector<double> out = Capture([](LPDIRECTSOUND system) {
        LPDIRECTSOUNDBUFFER tone = Tone(system, 440, 0.5, 0.5);
        ASSERT_NE(tone, nullptr);
        tone->SetCurrentPosition(0);
        tone->Play(0, 0, 0);
        Sleep(800);
        tone->Release();
    });
    size_t start = FirstSound(out);
    ASSERT_LT(start, out.size()) << "nothing came out";
    size_t end = start + kRate * 4 / 10;
    EXPECT_GT(Strength(out, start, end, 440), 0.2);
    EXPECT_LT(Strength(out, start, end, 1000), 0.02);
    EXPECT_LT(Rms(out, start + kRate * 6 / 10, start + kRate * 7 / 10), 0.005) << "played once, it ends";
}

TEST(SoundOutput, LoopingKeepsPlaying) {
    std::vector<double> out = Capture([](LPDIRECTSOUND system) {
        LPDIRECTSOUNDBUFFER tone = Tone(system, 441, 0.1, 0.5);
        ASSERT_NE(tone, nullptr);
        tone->Play(0, 0, DSBPLAY_LOOPING);
        Sleep(900);
        tone->Release();
    });
    size_t start = FirstSound(out);
    ASSERT_LT(start, out.size());
    EXPECT_GT(Strength(out, start + kRate / 2, start + kRate * 7 / 10, 441), 0.2);
}

TEST(SoundOutput, StopSilences) {
    std::vector<double> out = Capture([](LPDIRECTSOUND system) {
        LPDIRECTSOUNDBUFFER tone = Tone(system, 441, 0.1, 0.5);
        ASSERT_NE(tone, nullptr);
        tone->Play(0, 0, DSBPLAY_LOOPING);
        Sleep(300);
        tone->Stop();
        Sleep(400);
        tone->Release();
    });
    size_t start = FirstSound(out);
    ASSERT_LT(start, out.size());
    EXPECT_GT(Rms(out, start, start + kRate / 10), 0.1);
    size_t last = out.size() - std::min(out.size(), (size_t)kRate / 5);
    EXPECT_LT(Rms(out, last, out.size()), 0.001);
}

TEST(SoundOutput, SixSoundsAtOnce) {
    const double frequencies[6] = {300, 500, 700, 900, 1100, 1300};
    std::vector<double> out = Capture([&](LPDIRECTSOUND system) {
        LPDIRECTSOUNDBUFFER tones[6];
        for (int i = 0; i < 6; ++i) {
            tones[i] = Tone(system, frequencies[i], 1.0, 0.12);
            ASSERT_NE(tones[i], nullptr);
        }
        for (LPDIRECTSOUNDBUFFER tone : tones) tone->Play(0, 0, 0);
        Sleep(700);
        for (LPDIRECTSOUNDBUFFER tone : tones) tone->Release();
    });
    size_t start = FirstSound(out);
    ASSERT_LT(start, out.size());
    for (double frequency : frequencies)
        EXPECT_GT(Strength(out, start + kRate / 10, start + kRate / 2, frequency), 0.05) << frequency << " Hz";
}

}  // namespace
