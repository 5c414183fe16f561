// The sound system: one OpenAL device and context on the default output.
#pragma once
#include <AL/alc.h>
#include <dsound.h>
#include "com/com_object.h"

namespace standin {

class SoundSystem : public ComObject<IDirectSound> {
public:
    // nullptr, with a line on standard error, when no audio device opens.
    static SoundSystem* Open();

    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, LPUNKNOWN outer) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;

    // Makes this system's context the one OpenAL calls go to.
    void MakeCurrent();

private:
    SoundSystem(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    ~SoundSystem() override;
    void CloseDevice();
    static void CloseAllAtExit();

    ALCdevice* device_;
    ALCcontext* context_;
    SoundSystem* next_ = nullptr;     // the other systems still open
    static SoundSystem* open_;
};

}  // namespace standin
