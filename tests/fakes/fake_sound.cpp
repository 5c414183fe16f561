/*
 * Implements the recording sound fakes: most buffer calls are recorded before they act, in the
 * buffer's `calls` and, when a log is given, as "<label>.<call>". FakeSoundSystem creates buffers,
 * keeps ownership in `buffers` and hands out raw pointers, passing each new buffer its log and
 * running prepareBuffer on it first. Scripted results (lockResults, unlockResult, createResult,
 * cooperativeResult) let a test make those calls fail.
 */
#include "fakes/fake_sound.h"

#include <cstring>

namespace fakes {

FakeSoundBuffer::FakeSoundBuffer(std::string label_, DWORD size, std::vector<std::string>* log_)
    : label(std::move(label_)), log(log_), bytes(size, 0) {}

void FakeSoundBuffer::Record(const std::string& call) {
    calls.push_back(call);
    if (log) log->push_back(label + "." + call);
}

void FakeSoundBuffer::Heard(ComCall call) {
    if (call == ComCall::Release) Record("Release");
}

HRESULT FakeSoundBuffer::GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) {
    if (playCursor) *playCursor = position;
    if (writeCursor) *writeCursor = position;
    return DS_OK;
}

HRESULT FakeSoundBuffer::GetStatus(LPDWORD status) {
    *status = playing ? DSBSTATUS_PLAYING | (looping ? DSBSTATUS_LOOPING : 0) : 0;
    return DS_OK;
}

HRESULT FakeSoundBuffer::Lock(DWORD offset, DWORD size, LPVOID* audioPtr1, LPDWORD audioBytes1,
                              LPVOID* audioPtr2, LPDWORD audioBytes2, DWORD flags) {
    // The call is recorded even when a scripted result makes it fail.
    Record("Lock(" + std::to_string(offset) + "," + std::to_string(size) + "," + std::to_string(flags) + ")");
    HRESULT result = DS_OK;
    if (!lockResults.empty()) {
        result = lockResults.front();
        lockResults.pop_front();
    }
    // Only a failing (negative) result returns early; a nonnegative scripted result still hands
    // out the bytes and is returned.
    if (result < 0) return result;
    *audioPtr1 = bytes.data();
    *audioBytes1 = lockedBytes ? lockedBytes : (DWORD)bytes.size();
    // The whole region is always part 1, and part 2 is empty.
    if (audioPtr2) *audioPtr2 = nullptr;
    if (audioBytes2) *audioBytes2 = 0;
    return result;
}

HRESULT FakeSoundBuffer::Play(DWORD reserved1, DWORD priority, DWORD flags) {
    Record("Play(" + std::to_string(reserved1) + "," + std::to_string(priority) + "," + std::to_string(flags) + ")");
    playing = true;
    looping = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

HRESULT FakeSoundBuffer::SetCurrentPosition(DWORD newPosition) {
    Record("SetCurrentPosition(" + std::to_string(newPosition) + ")");
    position = newPosition;
    return DS_OK;
}

HRESULT FakeSoundBuffer::Stop() {
    Record("Stop");
    playing = false;
    return DS_OK;
}

HRESULT FakeSoundBuffer::Unlock(LPVOID, DWORD audioBytes1, LPVOID, DWORD audioBytes2) {
    Record("Unlock(" + std::to_string(audioBytes1) + "," + std::to_string(audioBytes2) + ")");
    return unlockResult;
}

HRESULT FakeSoundBuffer::Restore() {
    Record("Restore");
    return DS_OK;
}

void FakeSoundSystem::Heard(ComCall call) {
    if (call != ComCall::Release) return;
    calls.push_back("Release");
    if (log) log->push_back("system.Release");
}

HRESULT FakeSoundSystem::SetCooperativeLevel(HWND, DWORD level) {
    calls.push_back("SetCooperativeLevel(" + std::to_string(level) + ")");
    return cooperativeResult;
}

HRESULT FakeSoundSystem::CreateSoundBuffer(LPCDSBUFFERDESC description, LPDIRECTSOUNDBUFFER* buffer,
                                           LPUNKNOWN) {
    calls.push_back("CreateSoundBuffer");
    desc = *description;
    format.clear();
    if (description->lpwfxFormat) {
        const unsigned char* record = reinterpret_cast<const unsigned char*>(description->lpwfxFormat);
        // Copies the record plus its cbSize extra bytes, capped at WAVEFORMATEXTENSIBLE: PCM with
        // cbSize 0 copies 18 bytes, and cbSize 22 gives 40, the cap.
        size_t size = sizeof(WAVEFORMATEX) + description->lpwfxFormat->cbSize;
        if (size > sizeof(WAVEFORMATEXTENSIBLE)) size = sizeof(WAVEFORMATEXTENSIBLE);
        format.assign(record, record + size);
    }
    // desc and format are kept even when creation is refused.
    if (createResult != DS_OK) return createResult;
    std::string label = "sound" + std::to_string(buffers.size());
    buffers.push_back(std::make_unique<FakeSoundBuffer>(label, description->dwBufferBytes, log));
    if (prepareBuffer) prepareBuffer(*buffers.back());
    *buffer = buffers.back().get();
    return DS_OK;
}

}  // namespace fakes
