// A seam for start-up tests: DirectInputCreateA can be made to call a test's own
// function instead of making the real input system.
#pragma once
#include <windows.h>
#include <dinput.h>

namespace standin::testing {

using DirectInputCreateHook = HRESULT (*)(HINSTANCE, DWORD, LPDIRECTINPUT*, LPUNKNOWN);

// While a hook is set, DirectInputCreateA returns what it returns; nullptr restores
// the real input system.
void SetDirectInputCreateHook(DirectInputCreateHook hook);

}  // namespace standin::testing
