// The PCM formats a sound buffer plays: 8 or 16 bits, mono or stereo.
// OpenAL always gets two channels (see SoundBuffer::Upload).
#pragma once
#include <AL/al.h>
#include <dsound.h>

namespace standin {

struct PcmFormat {
    ALenum alFormat;   // the two-channel format the frames go up in
    ALsizei rate;
    DWORD blockAlign;  // bytes per frame in the buffer
    WORD channels;     // 1 or 2
};

// DS_OK with the format filled, or the error the sound system reports.
HRESULT ReadPcmFormat(const WAVEFORMATEX* format, PcmFormat* pcm);

}  // namespace standin
