// Recording fakes of the sound system and its buffers for unit tests.
//
// A FakeSoundBuffer records SetCurrentPosition, Play, Stop, Release (and the
// lock calls) in `calls`, as "SetCurrentPosition(0)", "Play(0,0,1)", "Stop",
// "Release", ...; with `log` set, each call is also appended there as
// "<label>.<call>", so a test sees the order across several buffers.
// Fakes belong to the test and never delete themselves.
//
//   fakes::FakeSoundSystem system;
//   system.createResult = DSERR_BADFORMAT;       // CreateSoundBuffer refuses
//   LPDIRECTSOUND slot = &system;
//   LoadWaveBuffer(&slot, &buffer, "missi.wav");
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>
#include <dsound.h>
#include "fakes/fake_com_object.h"

namespace fakes {

class FakeSoundBuffer : public FakeComObject<IDirectSoundBuffer> {
public:
    explicit FakeSoundBuffer(std::string label = "sound", DWORD size = 0,
                             std::vector<std::string>* log = nullptr);

    HRESULT GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) override;
    HRESULT GetStatus(LPDWORD status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audioPtr1, LPDWORD audioBytes1,
                 LPVOID* audioPtr2, LPDWORD audioBytes2, DWORD flags) override;
    HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD newPosition) override;
    HRESULT Stop() override;
    HRESULT Unlock(LPVOID audioPtr1, DWORD audioBytes1, LPVOID audioPtr2, DWORD audioBytes2) override;
    HRESULT Restore() override;

    std::string label;
    std::vector<std::string>* log;
    std::vector<std::string> calls;
    std::vector<unsigned char> bytes;  // what Lock hands out
    std::deque<HRESULT> lockResults;   // results of the next Locks, DS_OK once empty
    DWORD lockedBytes = 0;             // what Lock reports as part 1; the size of `bytes` when 0
    HRESULT unlockResult = DS_OK;
    bool playing = false;
    bool looping = false;
    DWORD position = 0;

protected:
    void Heard(ComCall call) override;  // records Release

private:
    void Record(const std::string& call);
};

class FakeSoundSystem : public FakeComObject<IDirectSound> {
public:
    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, LPUNKNOWN outer) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;

    HRESULT createResult = DS_OK;       // anything else: CreateSoundBuffer refuses
    HRESULT cooperativeResult = DS_OK;
    std::function<void(FakeSoundBuffer&)> prepareBuffer;  // runs on each new buffer
    std::vector<std::string>* log = nullptr;              // handed to each new buffer

    // What CreateSoundBuffer was given, last call.
    DSBUFFERDESC desc{};
    std::vector<unsigned char> format;  // the format record and its cbSize extra bytes, at most 40
    std::vector<std::unique_ptr<FakeSoundBuffer>> buffers;
    std::vector<std::string> calls;

protected:
    void Heard(ComCall call) override;  // records Release
};

// Small RIFF fixtures for the sound loader's tests.
namespace riff {

using Bytes = std::vector<unsigned char>;

inline void PutLittle(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back((unsigned char)(value >> (8 * i)));
}

// A chunk: id, size (the body's unless `claimedSize` is given), body, pad byte.
inline Bytes Chunk(const char* id, const Bytes& body, int64_t claimedSize = -1) {
    Bytes out(id, id + 4);
    PutLittle(out, claimedSize < 0 ? (uint32_t)body.size() : (uint32_t)claimedSize, 4);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
    return out;
}

// The 16 bytes of a PCM "fmt " body.
inline Bytes PcmFormat(WORD channels, DWORD rate, WORD bits, WORD tag = WAVE_FORMAT_PCM) {
    Bytes out;
    PutLittle(out, tag, 2);
    PutLittle(out, channels, 2);
    PutLittle(out, rate, 4);
    PutLittle(out, rate * channels * bits / 8, 4);
    PutLittle(out, channels * bits / 8, 2);
    PutLittle(out, bits, 2);
    return out;
}

// A "RIFF" chunk of the given form type holding the given chunks.
inline Bytes Form(const char* type, const std::vector<Bytes>& chunks, const char* id = "RIFF") {
    Bytes body(type, type + 4);
    for (const Bytes& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
    return Chunk(id, body);
}

}  // namespace riff

}  // namespace fakes
