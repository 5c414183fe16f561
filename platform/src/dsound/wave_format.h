// The PCM formats a sound buffer plays: 8 or 16 bits, mono or stereo.
#pragma once
#include <AL/al.h>
#include <dsound.h>

namespace standin {

struct PcmFormat {
    ALenum alFormat;
    ALsizei rate;
    DWORD blockAlign;
};

// DS_OK with the format filled, or the error the sound system reports.
HRESULT ReadPcmFormat(const WAVEFORMATEX* format, PcmFormat* pcm);

}  // namespace standin
