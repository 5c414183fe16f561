/*
 * Implements the synthesizer's pieces: a xorshift noise source, seconds-to-samples conversion at
 * kSoundRate, a note envelope, a sum of harmonic sines and peak normalization.
 */
#include "synth.h"

#include <cmath>

float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits divided by 2^23 give 0 to just under 2, so subtracting 1 yields [-1, 1).
    return (float)(state_ >> 8) / (float)(1u << 23) - 1.0f;
}

int Samples(float seconds) { return (int)std::lround(seconds * (float)kSoundRate); }

float NoteEnvelope(int t, int length, int attack, int release, float decay) {
    if (t <= 0 || t >= length) return 0.0f;
    float rise = attack > 0 && t < attack ? (float)t / (float)attack : 1.0f;
    float fall = release > 0 && length - t < release ? (float)(length - t) / (float)release : 1.0f;
    return rise * fall * std::exp(-decay * (float)t / (float)kSoundRate);
}

float Harmonics(float phase, const std::vector<float>& strengths) {
    float sum = 0.0f;
    for (size_t k = 0; k < strengths.size(); ++k) sum += strengths[k] * std::sin(phase * (float)(k + 1));
    return sum;
}

void Normalize(std::vector<float>& sound, float peak) {
    float loudest = 0.0f;
    for (float sample : sound) loudest = std::fmax(loudest, std::fabs(sample));
    // A silent or empty sound is left as is, which avoids dividing by zero.
    if (loudest <= 0.0f) return;
    float scale = peak / loudest;
    for (float& sample : sound) sample *= scale;
}
