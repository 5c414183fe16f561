// DirectSoundCreate: the default output device, or a test's own sound system.
#include <dsound.h>

#include "dsound/sound_system.h"
#include "dsound/testing.h"

namespace {
standin::testing::DirectSoundCreateHook g_CreateHook = nullptr;
}

void standin::testing::SetDirectSoundCreateHook(DirectSoundCreateHook hook) { g_CreateHook = hook; }

HRESULT WINAPI DirectSoundCreate(const GUID* device, LPDIRECTSOUND* directSound, LPUNKNOWN outer) {
    if (g_CreateHook) return g_CreateHook(device, directSound, outer);
    if (!directSound) return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    if (outer) return DSERR_NOAGGREGATION;
    if (device) return DSERR_NODRIVER;  // only the default device is known
    standin::SoundSystem* system = standin::SoundSystem::Open();
    if (!system) return DSERR_NODRIVER;
    *directSound = system;
    return DS_OK;
}
