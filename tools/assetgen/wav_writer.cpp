/*
 * Builds a whole 16-bit mono PCM WAV file in memory: RIFF header, fmt chunk and data chunk, every
 * field little-endian through Put.
 */
#include "wav_writer.h"

#include <cmath>

namespace {

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back((uint8_t)(value >> (8 * i)));
}

void PutId(std::vector<uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

}  // namespace

std::vector<uint8_t> WaveFileBytes(const std::vector<float>& samples, uint32_t rate) {
    uint32_t dataBytes = (uint32_t)samples.size() * 2;
    std::vector<uint8_t> out;
    PutId(out, "RIFF");
    // Counts all bytes after these eight: WAVE (4), fmt (8+16), data header (8) and samples;
    // dataBytes is always even, so no pad.
    Put(out, 4 + 8 + 16 + 8 + dataBytes + (dataBytes & 1), 4);
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);         // PCM
    Put(out, 1, 2);         // mono
    Put(out, rate, 4);
    Put(out, rate * 2, 4);  // bytes a second
    Put(out, 2, 2);         // block
    Put(out, 16, 2);        // bits
    PutId(out, "data");
    Put(out, dataBytes, 4);
    for (float sample : samples) {
        float clamped = sample < -1.0f ? -1.0f : (sample > 1.0f ? 1.0f : sample);
        // Scaling by 32767 maps -1 to -32767; the uint16_t cast keeps the two's-complement bits.
        Put(out, (uint32_t)(uint16_t)(int16_t)std::lround(clamped * 32767.0f), 2);
    }
    return out;
}
