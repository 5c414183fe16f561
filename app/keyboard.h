// The shared keyboard through DirectInput, and the key table.
#pragma once
#include <windows.h>
#include <dinput.h>

extern LPDIRECTINPUT g_InputSystem;
extern LPDIRECTINPUTDEVICE g_KeyboardDevice;

HRESULT OpenKeyboard(HINSTANCE instance, HWND mainWindow, LPDIRECTINPUT* inputSystem,
                     LPDIRECTINPUTDEVICE* keyboardDevice, BYTE* keyTable);
