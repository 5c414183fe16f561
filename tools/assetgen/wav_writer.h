// 16-bit PCM mono RIFF WAVE files.
#pragma once
#include <cstdint>
#include <vector>

// Samples in [-1, 1], clamped, as a complete WAV file.
std::vector<uint8_t> WaveFileBytes(const std::vector<float>& samples, uint32_t rate);
