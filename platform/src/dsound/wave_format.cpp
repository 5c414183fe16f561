/*
 * Checks a WAVEFORMATEX for a sound buffer and turns it into a PcmFormat. It accepts plain or
 * extensible PCM with one or two channels and 8 or 16 bits, a block alignment that matches
 * channels and bits, and a rate from kMinRate to kMaxRate. Each refusal is reported with the
 * fields that caused it, and the HRESULT goes back to the caller.
 */
#include "dsound/wave_format.h"

#include <cstdio>
#include "com/report.h"

namespace standin {

namespace {

const GUID kPcmSubFormat = {0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

const DWORD kMinRate = 100;
const DWORD kMaxRate = 200000;

bool IsPcm(const WAVEFORMATEX* format) {
    if (format->wFormatTag == WAVE_FORMAT_PCM) return true;
    if (format->wFormatTag != WAVE_FORMAT_EXTENSIBLE) return false;
    // The extensible header's SubFormat is read only when cbSize says those extra bytes are
    // present.
    if (format->cbSize < sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX)) return false;
    const WAVEFORMATEXTENSIBLE* extensible = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(format);
    GUID subFormat = extensible->SubFormat;
    return subFormat == kPcmSubFormat;
}

}  // namespace

HRESULT ReadPcmFormat(const WAVEFORMATEX* format, PcmFormat* pcm) {
    if (!format) return DSERR_INVALIDPARAM;
    WORD channels = format->nChannels;
    WORD bits = format->wBitsPerSample;
    if (!IsPcm(format) || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)) {
        ReportInFile("DirectSound", "unsupported sound format (tag 0x%x, %u channels, %u bits)",
                     (unsigned)format->wFormatTag, (unsigned)channels, (unsigned)bits);
        return DSERR_BADFORMAT;
    }
    DWORD rate = format->nSamplesPerSec;
    // The block must equal one frame. For example, 2 channels of 16 bits need a block of 4 bytes,
    // and 1 channel of 8 bits needs 1.
    if (format->nBlockAlign != channels * bits / 8 || rate < kMinRate || rate > kMaxRate) {
        ReportInFile("DirectSound", "inconsistent sound format (%u Hz, block %u)",
                     (unsigned)rate, (unsigned)format->nBlockAlign);
        return DSERR_INVALIDPARAM;
    }
    // The OpenAL format is chosen by bit depth alone, and it is two-channel for mono input too.
    pcm->alFormat = bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    pcm->rate = (ALsizei)rate;
    pcm->blockAlign = format->nBlockAlign;
    pcm->channels = channels;
    return DS_OK;
}

}  // namespace standin
