// The system keyboard as a DirectInput device, read from SDL's keyboard state.
#pragma once
#include <windows.h>
#include <dinput.h>

namespace standin {

// The DirectInput key code of an SDL scancode, or 0.
BYTE KeyCodeOfScancode(int scancode);

// The 256-byte device state of SDL's keyboard state array: bit 7 set for a held key.
void FillKeyboardState(const unsigned char* sdlState, int count, BYTE* state);

LPDIRECTINPUTDEVICEA NewKeyboardDevice();

}  // namespace standin
