// Lets start-up tests stand in their own sound system for the real one.
#pragma once
#include <dsound.h>

namespace standin::testing {
using DirectSoundCreateHook = HRESULT (*)(const GUID*, LPDIRECTSOUND*, LPUNKNOWN);
// nullptr restores the real DirectSoundCreate.
void SetDirectSoundCreateHook(DirectSoundCreateHook hook);
}  // namespace standin::testing
