#include "dsound/sound_system.h"

#include <cstdio>
#include <new>

#include "dsound/sound_buffer.h"

namespace standin {

SoundSystem* SoundSystem::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        std::fprintf(stderr, "DirectSoundCreate: no audio device could be opened\n");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        std::fprintf(stderr, "DirectSoundCreate: the audio device refused a context\n");
        alcCloseDevice(device);
        return nullptr;
    }
    SoundSystem* system = new (std::nothrow) SoundSystem(device, context);
    if (!system) {
        alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    system->MakeCurrent();
    return system;
}

SoundSystem::~SoundSystem() {
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void SoundSystem::MakeCurrent() {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

HRESULT SoundSystem::SetCooperativeLevel(HWND, DWORD level) {
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    return DS_OK;
}

HRESULT SoundSystem::CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, LPUNKNOWN outer) {
    if (!desc || !buffer) return DSERR_INVALIDPARAM;
    if (outer) return DSERR_NOAGGREGATION;
    // The description before DirectX 7 (20 bytes on 32-bit Windows) or the full one.
    DWORD size = desc->dwSize;
    if (size != 20 && size != 36 && size != sizeof(DSBUFFERDESC1) && size != sizeof(DSBUFFERDESC))
        return DSERR_INVALIDPARAM;
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) return DSERR_UNSUPPORTED;
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
    PcmFormat pcm;
    HRESULT result = ReadPcmFormat(desc->lpwfxFormat, &pcm);
    if (result != DS_OK) return result;
    MakeCurrent();
    SoundBuffer* created = SoundBuffer::Create(this, pcm, desc->dwBufferBytes);
    if (!created) return DSERR_OUTOFMEMORY;
    *buffer = created;
    return DS_OK;
}

}  // namespace standin
