// The little synthesizer the game's sounds are made with.
#pragma once
#include <cstdint>
#include <vector>

const uint32_t kSoundRate = 22050;
const float kTwoPi = 6.28318530717958647692f;

// A seeded noise source: the same numbers on every run and every machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next();  // in [-1, 1]
private:
    uint32_t state_;
};

// Seconds to samples.
int Samples(float seconds);

// A note's envelope at sample t of `length`: rises over `attack` samples, decays
// by `decay` a second and falls to zero over the last `release` samples, so it
// is zero at both ends.
float NoteEnvelope(int t, int length, int attack, int release, float decay);

// A tone of the given harmonics' strengths at `phase` (radians).
float Harmonics(float phase, const std::vector<float>& strengths);

// Scales the sound so that its loudest sample is `peak`.
void Normalize(std::vector<float>& sound, float peak);

// A one-pole low-pass filter; `amount` in (0, 1], 1 passes everything.
class LowPass {
public:
    explicit LowPass(float amount) : amount_(amount) {}
    float Next(float input) { return state_ += amount_ * (input - state_); }
private:
    float amount_;
    float state_ = 0.0f;
};
