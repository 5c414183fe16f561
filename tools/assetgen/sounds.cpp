// The game's six sounds, synthesized.
#include <cmath>

#include "assetgen.h"
#include "synth.h"
#include "wav_writer.h"

namespace {

// Equal temperament from A4 (note 69) at 440 Hz: note 81 gives 880, note 57 gives 220.
float MidiFrequency(int note) { return 440.0f * std::pow(2.0f, (float)(note - 69) / 12.0f); }

// A sweep from `from` to `to` Hz over `length` samples, exponential in pitch.
float SweepFrequency(float from, float to, int t, int length) {
    // Exponential in pitch: halfway through, 1600 to 250 Hz gives sqrt(1600 * 250), about 632 Hz.
    return from * std::pow(to / from, (float)t / (float)length);
}

std::vector<float> MissileLaunch() {
    int length = Samples(0.4f);
    std::vector<float> sound(length);
    Noise noise(0x5eed0001);
    LowPass whoosh(0.3f);
    float phase = 0.0f;
    for (int t = 0; t < length; ++t) {
        // The phase advances by each sample's own frequency, so the sweep stays continuous;
        // sin(2πft) with a changing f would jump.
        phase += kTwoPi * SweepFrequency(1600.0f, 250.0f, t, length) / (float)kSoundRate;
        float zap = Harmonics(phase, {1.0f, 0.5f, 0.3f}) * NoteEnvelope(t, length, 40, 800, 6.0f);
        float air = whoosh.Next(noise.Next()) * NoteEnvelope(t, length, 400, 1200, 4.0f);
        sound[t] = 0.6f * zap + 0.9f * air;
    }
    return sound;
}

std::vector<float> Impact() {
    int length = Samples(0.5f);
    std::vector<float> sound(length);
    Noise noise(0x5eed0002);
    LowPass rumble(0.12f);
    LowPass crunch(0.5f);
    float phase = 0.0f;
    for (int t = 0; t < length; ++t) {
        phase += kTwoPi * SweepFrequency(90.0f, 35.0f, t, length) / (float)kSoundRate;
        float thud = std::sin(phase) * NoteEnvelope(t, length, 20, 600, 8.0f);
        // One noise sample feeds both filters, so boom and debris share a stream; drawing twice
        // would shift every later value.
        float white = noise.Next();
        float boom = rumble.Next(white) * NoteEnvelope(t, length, 30, 600, 9.0f);
        float debris = crunch.Next(white) * NoteEnvelope(t, length, 10, 600, 30.0f);
        sound[t] = thud + 2.0f * boom + 0.5f * debris;
    }
    return sound;
}

// The engine's thrust, its pitch going from `from` to `to` Hz over one second.
std::vector<float> Thrust(float from, float to, uint32_t seed) {
    int length = Samples(1.0f);
    std::vector<float> sound(length);
    Noise noise(seed);
    LowPass roar(0.2f);
    float phase = 0.0f;
    for (int t = 0; t < length; ++t) {
        float frequency = SweepFrequency(from, to, t, length);
        phase += kTwoPi * frequency / (float)kSoundRate;
        float envelope = NoteEnvelope(t, length, 2000, 3000, 0.0f);
        float engine = Harmonics(phase, {1.0f, 0.6f, 0.4f, 0.3f, 0.2f});
        // The air grows with pitch: full at 260 Hz, about 0.27 of that at 70 Hz.
        float air = roar.Next(noise.Next()) * (frequency / 260.0f);
        sound[t] = envelope * (engine + 1.5f * air);
    }
    return sound;
}

std::vector<float> FenceCrackle() {
    int length = Samples(0.6f);
    std::vector<float> sound(length);
    Noise noise(0x5eed0005);
    float phase = 0.0f;
    float gate = 1.0f;
    float spark = 0.0f;
    for (int t = 0; t < length; ++t) {
        // Every 200 samples the buzz is kept at full level or dropped to a quarter.
        if (t % 200 == 0) gate = noise.Next() > -0.4f ? 1.0f : 0.25f;
        // A spark resets to 1 and decays by 0.94 a sample, to about 0.045 after 50 samples; the
        // noise is drawn up to three times a sample, so this order fixes the output.
        if (noise.Next() > 0.98f) spark = 1.0f;
        phase += kTwoPi * 120.0f / (float)kSoundRate;
        float buzz = Harmonics(phase, {1.0f, 0.0f, 0.5f, 0.0f, 0.3f, 0.0f, 0.2f}) * gate;
        float crack = spark * noise.Next();
        spark *= 0.94f;
        sound[t] = NoteEnvelope(t, length, 100, 2000, 1.5f) * (0.5f * buzz + crack);
    }
    return sound;
}

// The music: eight bars at 126 beats a minute in A minor, bass, lead, pad, kick
// and hi-hat. Every note starts and ends inside the loop with its envelope at
// zero, so the loop joins without a click.
const int kEighth = 5250;
const int kBars = 8;
// 8 bars x 8 eighths x 5250 = 336000 samples.
const int kLoopLength = kBars * 8 * kEighth;

struct Note {
    int slot;    // in eighths from the loop's start
    // The note's length in eighths.
    int slots;
    // MIDI note number, turned into Hz by MidiFrequency.
    int midi;
};

// The last note, {60, 2}, ends at eighth 62, inside the loop's 64.
const Note kMelody[] = {
    {0, 2, 76}, {2, 1, 69}, {3, 1, 72}, {4, 2, 74}, {6, 2, 76},
    {8, 1, 79}, {9, 1, 76}, {10, 2, 74}, {12, 2, 72}, {14, 2, 69},
    {16, 2, 69}, {18, 1, 72}, {19, 1, 69}, {20, 2, 72}, {22, 2, 74},
    {24, 4, 72}, {28, 2, 69},
    {32, 2, 76}, {34, 2, 79}, {36, 1, 76}, {37, 1, 74}, {38, 2, 72},
    {40, 2, 74}, {42, 2, 76}, {44, 4, 79},
    {48, 2, 74}, {50, 1, 67}, {51, 1, 71}, {52, 2, 74}, {54, 2, 79},
    {56, 2, 76}, {58, 2, 74}, {60, 2, 71},
};

// Two bars each: A minor, F major, C major, G major.
const int kChordRoots[4] = {45, 41, 48, 43};
const int kChordTones[4][3] = {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}};

void AddTone(std::vector<float>& music, int start, int length, float frequency, float level,
             const std::vector<float>& harmonics, int attack, int release, float decay) {
    // The check on start + t cuts a tone short at the end of the buffer.
    for (int t = 0; t < length && start + t < (int)music.size(); ++t) {
        float phase = kTwoPi * frequency * (float)t / (float)kSoundRate;
        // Wrapping keeps the phase small, so late samples keep their float precision.
        phase = std::fmod(phase, kTwoPi);
        music[start + t] += level * NoteEnvelope(t, length, attack, release, decay) * Harmonics(phase, harmonics);
    }
}

void AddKick(std::vector<float>& music, int start) {
    int length = Samples(0.25f);
    float phase = 0.0f;
    for (int t = 0; t < length; ++t) {
        phase += kTwoPi * SweepFrequency(120.0f, 45.0f, t, length) / (float)kSoundRate;
        music[start + t] += 0.35f * NoteEnvelope(t, length, 30, 800, 12.0f) * std::sin(phase);
    }
}

void AddHat(std::vector<float>& music, int start, Noise& noise) {
    int length = 1500;
    LowPass body(0.5f);
    for (int t = 0; t < length; ++t) {
        float white = noise.Next();
        // Subtracting the low-passed noise leaves only its high part, a thin hiss.
        music[start + t] += 0.05f * NoteEnvelope(t, length, 10, 300, 40.0f) * (white - body.Next(white));
    }
}

std::vector<float> Music() {
    std::vector<float> music(kLoopLength, 0.0f);
    Noise noise(0x5eed0006);
    const std::vector<float> bass = {1.0f, 0.5f, 0.3f, 0.2f, 0.1f};
    const std::vector<float> lead = {1.0f, 0.0f, 0.33f, 0.0f, 0.2f, 0.0f, 0.14f};
    const std::vector<float> pad = {1.0f, 0.25f};
    for (int slot = 0; slot < kBars * 8; ++slot) {
        // Each chord spans 16 eighths, two bars: eighth 20 gives chord 1, F with root 41.
        int chord = slot / 16;
        // On the third eighth of every four the bass jumps an octave: eighth 6 plays 45 + 12 = 57.
        int root = kChordRoots[chord] + (slot % 4 == 2 ? 12 : 0);
        AddTone(music, slot * kEighth, kEighth, MidiFrequency(root), 0.22f, bass, 60, 500, 3.0f);
        // Kicks fall on even eighths and hats on odd ones, sharing one noise stream across the
        // loop.
        if (slot % 2 == 0) AddKick(music, slot * kEighth);
        else AddHat(music, slot * kEighth, noise);
    }
    for (int chord = 0; chord < 4; ++chord)
        for (int tone : kChordTones[chord])
            AddTone(music, chord * 16 * kEighth, 16 * kEighth, MidiFrequency(tone), 0.05f, pad, 8000, 8000, 0.0f);
    for (const Note& note : kMelody)
        AddTone(music, note.slot * kEighth, note.slots * kEighth, MidiFrequency(note.midi), 0.2f, lead, 150,
                600, 1.5f);
    return music;
}

// The sound arrives by value, so Normalize scales this copy to the given peak before it is encoded
// at kSoundRate.
bool WriteSound(const std::string& folder, const char* name, std::vector<float> sound, float peak) {
    Normalize(sound, peak);
    return WriteAssetFile(folder, name, WaveFileBytes(sound, kSoundRate));
}

}  // namespace

bool WriteSounds(const std::string& folder) {
    // Stops at the first sound that fails to write, leaving the rest unwritten.
    return WriteSound(folder, "missi.wav", MissileLaunch(), 0.8f) &&
           WriteSound(folder, "musik.wav", Music(), 0.6f) &&
           WriteSound(folder, "impact.wav", Impact(), 0.85f) &&
           WriteSound(folder, "accel.wav", Thrust(70.0f, 260.0f, 0x5eed0003), 0.7f) &&
           WriteSound(folder, "decel.wav", Thrust(260.0f, 70.0f, 0x5eed0004), 0.7f) &&
           WriteSound(folder, "elec.wav", FenceCrackle(), 0.75f);
}
