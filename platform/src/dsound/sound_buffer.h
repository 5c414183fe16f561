// A secondary sound buffer: its bytes, OpenAL buffers holding their last
// upload piece by piece, and a source that plays the pieces in turn.
#pragma once
#include <AL/al.h>
#include <dsound.h>
#include <vector>

#include "com/budget.h"
#include "com/com_object.h"
#include "dsound/wave_format.h"

namespace standin {

class SoundSystem;

class SoundBuffer : public ComObject<IDirectSoundBuffer> {
public:
    // Holds a reference to the system. nullptr when its bytes cannot be
    // allocated or OpenAL refuses.
    static SoundBuffer* Create(SoundSystem* system, const PcmFormat& format, DWORD bytes);

    HRESULT GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) override;
    HRESULT GetStatus(LPDWORD status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audioPtr1, LPDWORD audioBytes1,
                 LPVOID* audioPtr2, LPDWORD audioBytes2, DWORD flags) override;
    HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD newPosition) override;
    HRESULT Stop() override;
    HRESULT Unlock(LPVOID audioPtr1, DWORD audioBytes1, LPVOID audioPtr2, DWORD audioBytes2) override;
    HRESULT Restore() override;

private:
    SoundBuffer(SoundSystem* system, const PcmFormat& format);
    ~SoundBuffer() override;
    bool Allocate(DWORD bytes);
    // Sends the pieces that hold any of the bytes given up to OpenAL again.
    bool Upload(DWORD offset1, DWORD bytes1, DWORD offset2, DWORD bytes2);
    bool PieceHolds(size_t piece, DWORD offset, DWORD bytes) const;
    bool SourcePlaying();
    DWORD SourcePosition();
    void MoveSource(DWORD position);  // a byte position of the buffer, at a whole frame
    bool InBuffer(const void* pointer, DWORD bytes) const;

    SoundSystem* system_;
    PcmFormat format_;
    BudgetVector<unsigned char> bytes_;
    BudgetHold played_;             // OpenAL's copy of the bytes
    BudgetVector<ALuint> pieces_;   // its buffers, queued on the source in order
    ALuint source_ = 0;
    DWORD position_ = 0;   // where the next Play starts when the source is not playing
    bool looping_ = false;
};

}  // namespace standin
