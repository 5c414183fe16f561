// The shared keyboard: DirectInput's system keyboard, non-exclusive, foreground,
// and the table from virtual-key codes to key positions (US layout).
#include "app/keyboard.h"

LPDIRECTINPUT g_InputSystem;
LPDIRECTINPUTDEVICE g_KeyboardDevice;

static const BYTE kLetterKeys[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A to M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N to Z
};

static void FillKeyTable(BYTE* keyTable) {
    keyTable[VK_SPACE] = DIK_SPACE;
    for (int letter = 0; letter < 26; letter++) {
        keyTable['A' + letter] = kLetterKeys[letter];
    }
    keyTable[VK_LEFT] = DIK_LEFT;
    keyTable[VK_UP] = DIK_UP;
    keyTable[VK_RIGHT] = DIK_RIGHT;
    keyTable[VK_DOWN] = DIK_DOWN;
}

HRESULT OpenKeyboard(HINSTANCE instance, HWND mainWindow, LPDIRECTINPUT* inputSystem,
                     LPDIRECTINPUTDEVICE* keyboardDevice, BYTE* keyTable) {
    FillKeyTable(keyTable);
    if (DirectInputCreateA(instance, 0x0500, inputSystem, NULL) != 0) {
        return E_FAIL;
    }
    if ((*inputSystem)->CreateDevice(GUID_SysKeyboard, keyboardDevice, NULL) != 0) {
        return E_FAIL;
    }
    (*keyboardDevice)->SetDataFormat(&c_dfDIKeyboard);
    if ((*keyboardDevice)->SetCooperativeLevel(mainWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND) != 0) {
        return E_FAIL;
    }
    return 0;
}
