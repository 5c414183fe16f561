/*
 * Opens one OpenAL device and context per sound system and links every open system into a list
 * headed by open_, so that an exit handler registered by the first successful Open can close the
 * devices of systems never released. The destructor closes the device and unlinks the system.
 * MakeCurrent makes this system's context the current one before OpenAL work. CreateSoundBuffer
 * checks the buffer description and its wave format through ReadPcmFormat, then hands the checked
 * format and size to SoundBuffer::Create.
 */
#include "dsound/sound_system.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "dsound/sound_buffer.h"
#include "com/report.h"

namespace standin {

// Head of the list of open systems, newest first; each system reaches the next through next_.
SoundSystem* SoundSystem::open_ = nullptr;

// A process may end with its sound system still open (start-up gives up
// without releasing what it made): the device is closed then, quietly, as the
// platform does, rather than left for OpenAL to complain about.
void SoundSystem::CloseAllAtExit() {
    for (SoundSystem* system = open_; system; system = system->next_) system->CloseDevice();
}

// Returns at once when the device is already closed, so the exit handler and a later destructor
// can both run it; the context stops being current before it is destroyed.
void SoundSystem::CloseDevice() {
    if (!device_) return;
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    device_ = nullptr;
    context_ = nullptr;
}

SoundSystem* SoundSystem::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Report("DirectSoundCreate: no audio device could be opened (to play without sound: ALSOFT_DRIVERS=null)");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        Report("DirectSoundCreate: the audio device refused a context");
        alcCloseDevice(device);
        return nullptr;
    }
    SoundSystem* system = new (std::nothrow) SoundSystem(device, context);
    if (!system) {
        alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // The function-local static registers CloseAllAtExit once, on the first successful Open,
    // however many systems are opened afterwards.
    static bool closesAtExit = std::atexit(CloseAllAtExit) == 0;
    (void)closesAtExit;
    system->next_ = open_;
    open_ = system;
    system->MakeCurrent();
    return system;
}

SoundSystem::~SoundSystem() {
    CloseDevice();
    // Walks the links by address so that unlinking the head and unlinking a later system take the
    // same step: the link pointing at this system is rewritten to skip it.
    for (SoundSystem** link = &open_; *link; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            break;
        }
    }
}

void SoundSystem::MakeCurrent() {
    if (context_ && alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

// Any level from DSSCL_NORMAL to DSSCL_WRITEPRIMARY is accepted and otherwise has no effect.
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
    // Only secondary buffers are made; a request for the primary buffer gets DSERR_UNSUPPORTED.
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) return DSERR_UNSUPPORTED;
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) {
        ReportInFile("DirectSound", "a sound buffer of %u bytes is refused (%u to %u)",
                     (unsigned)desc->dwBufferBytes, (unsigned)DSBSIZE_MIN, (unsigned)DSBSIZE_MAX);
        return DSERR_INVALIDPARAM;
    }
    PcmFormat pcm;
    HRESULT result = ReadPcmFormat(desc->lpwfxFormat, &pcm);
    if (result != DS_OK) return result;
    // The buffer's OpenAL objects are made in whichever context is current, so this system's
    // context has to be current first.
    MakeCurrent();
    SoundBuffer* created = SoundBuffer::Create(this, pcm, desc->dwBufferBytes);
    if (!created) {
        ReportInFile("DirectSound", "no room for a sound buffer of %u bytes", (unsigned)desc->dwBufferBytes);
        return DSERR_OUTOFMEMORY;
    }
    *buffer = created;
    return DS_OK;
}

}  // namespace standin
