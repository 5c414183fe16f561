// DirectInput, version 5 interfaces: the system keyboard as a device whose state
// is 256 bytes, one per key code.
#pragma once
#include <windows.h>

#ifndef DIRECTINPUT_VERSION
// Applies only when no DIRECTINPUT_VERSION is defined before this header.
#define DIRECTINPUT_VERSION 0x0500
#endif

// Results.
#define DI_OK S_OK
// All three are S_FALSE and so count as success with SUCCEEDED. They cannot be told apart by
// value.
#define DI_NOTATTACHED S_FALSE
#define DI_BUFFEROVERFLOW S_FALSE
#define DI_PROPNOEFFECT S_FALSE
#define DIERR_OLDDIRECTINPUTVERSION ((HRESULT)0x8007047EL)
#define DIERR_BETADIRECTINPUTVERSION ((HRESULT)0x80070481L)
#define DIERR_BADDRIVERVER ((HRESULT)0x80070077L)
#define DIERR_DEVICENOTREG ((HRESULT)0x80040154L)
#define DIERR_NOTFOUND ((HRESULT)0x80070002L)
// Some error codes share a value: NOTFOUND equals OBJECTNOTFOUND, and OTHERAPPHASPRIO, READONLY
// and HANDLEEXISTS are all 0x80070005. The call that returned the code decides its meaning.
#define DIERR_OBJECTNOTFOUND ((HRESULT)0x80070002L)
#define DIERR_INVALIDPARAM E_INVALIDARG
#define DIERR_NOINTERFACE E_NOINTERFACE
#define DIERR_GENERIC E_FAIL
#define DIERR_OUTOFMEMORY E_OUTOFMEMORY
#define DIERR_UNSUPPORTED E_NOTIMPL
#define DIERR_NOTINITIALIZED ((HRESULT)0x80070015L)
#define DIERR_ALREADYINITIALIZED ((HRESULT)0x800704DFL)
#define DIERR_NOAGGREGATION ((HRESULT)0x80040110L)
#define DIERR_OTHERAPPHASPRIO ((HRESULT)0x80070005L)
// After INPUTLOST the device has to be acquired again before its state can be read.
#define DIERR_INPUTLOST ((HRESULT)0x8007001EL)
#define DIERR_ACQUIRED ((HRESULT)0x800700AAL)
#define DIERR_NOTACQUIRED ((HRESULT)0x8007000CL)
#define DIERR_READONLY ((HRESULT)0x80070005L)
#define DIERR_HANDLEEXISTS ((HRESULT)0x80070005L)

// Cooperative levels.
#define DISCL_EXCLUSIVE 0x00000001
// A device takes one of EXCLUSIVE or NONEXCLUSIVE, OR'd with one of FOREGROUND or BACKGROUND.
#define DISCL_NONEXCLUSIVE 0x00000002
#define DISCL_FOREGROUND 0x00000004
#define DISCL_BACKGROUND 0x00000008

// Data formats.
typedef struct _DIOBJECTDATAFORMAT {
    // dwOfs is the byte offset of this object's value in the state buffer.
    const GUID* pguid;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
} DIOBJECTDATAFORMAT, *LPDIOBJECTDATAFORMAT;
typedef const DIOBJECTDATAFORMAT* LPCDIOBJECTDATAFORMAT;

// dwSize and dwObjSize must equal the sizes of this struct and of DIOBJECTDATAFORMAT. rgodf points
// at dwNumObjs entries. dwDataSize is the state buffer's length.
typedef struct _DIDATAFORMAT {
    DWORD dwSize;
    DWORD dwObjSize;
    DWORD dwFlags;
    DWORD dwDataSize;
    DWORD dwNumObjs;
    LPDIOBJECTDATAFORMAT rgodf;
} DIDATAFORMAT, *LPDIDATAFORMAT;
typedef const DIDATAFORMAT* LPCDIDATAFORMAT;

#define DIDF_ABSAXIS 0x00000001
#define DIDF_RELAXIS 0x00000002

// The predefined keyboard format: 256 bytes, one per key code.
extern const DIDATAFORMAT c_dfDIKeyboard;

extern const GUID GUID_SysMouse;
extern const GUID GUID_SysKeyboard;
extern const GUID GUID_Key;
extern const IID IID_IDirectInputA;
extern const IID IID_IDirectInputDeviceA;

// A keyboard or other input device.
struct IDirectInputDeviceA : public IUnknown {
    // SetDataFormat has to be called before Acquire.
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    // For the keyboard, size is 256. The byte at a DIK code has bit 0x80 set while that key is
    // down, so state[DIK_ESCAPE] & 0x80 tests Escape.
    virtual HRESULT GetDeviceState(DWORD size, LPVOID state) = 0;
    virtual HRESULT SetDataFormat(LPCDIDATAFORMAT format) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
};
typedef IDirectInputDeviceA* LPDIRECTINPUTDEVICEA;
typedef LPDIRECTINPUTDEVICEA LPDIRECTINPUTDEVICE;
typedef IDirectInputDeviceA IDirectInputDevice;

// The input system, which makes devices.
struct IDirectInputA : public IUnknown {
    // outer is normally null, because the device is not aggregated.
    virtual HRESULT CreateDevice(REFGUID device, LPDIRECTINPUTDEVICEA* created, LPUNKNOWN outer) = 0;
};
typedef IDirectInputA* LPDIRECTINPUTA;
typedef LPDIRECTINPUTA LPDIRECTINPUT;
typedef IDirectInputA IDirectInput;

// Pass DIRECTINPUT_VERSION as version; the interface comes back through inputSystem.
HRESULT WINAPI DirectInputCreateA(HINSTANCE instance, DWORD version, LPDIRECTINPUTA* inputSystem,
                                  LPUNKNOWN outer);
#define DirectInputCreate DirectInputCreateA

// Key codes: the keyboard's set-1 scan codes, extended keys with bit 7 set.
#define DIK_ESCAPE 0x01
// Digit codes follow the keyboard row, so 1 is 0x02 and 0 comes last at 0x0B.
#define DIK_1 0x02
#define DIK_2 0x03
#define DIK_3 0x04
#define DIK_4 0x05
#define DIK_5 0x06
#define DIK_6 0x07
#define DIK_7 0x08
#define DIK_8 0x09
#define DIK_9 0x0A
#define DIK_0 0x0B
#define DIK_MINUS 0x0C
#define DIK_EQUALS 0x0D
#define DIK_BACK 0x0E
#define DIK_TAB 0x0F
// Letter codes follow the key rows rather than the alphabet: Q is 0x10 and W is 0x11.
#define DIK_Q 0x10
#define DIK_W 0x11
#define DIK_E 0x12
#define DIK_R 0x13
#define DIK_T 0x14
#define DIK_Y 0x15
#define DIK_U 0x16
#define DIK_I 0x17
#define DIK_O 0x18
#define DIK_P 0x19
#define DIK_LBRACKET 0x1A
#define DIK_RBRACKET 0x1B
#define DIK_RETURN 0x1C
#define DIK_LCONTROL 0x1D
#define DIK_A 0x1E
#define DIK_S 0x1F
#define DIK_D 0x20
#define DIK_F 0x21
#define DIK_G 0x22
#define DIK_H 0x23
#define DIK_J 0x24
#define DIK_K 0x25
#define DIK_L 0x26
#define DIK_SEMICOLON 0x27
#define DIK_APOSTROPHE 0x28
#define DIK_GRAVE 0x29
#define DIK_LSHIFT 0x2A
#define DIK_BACKSLASH 0x2B
#define DIK_Z 0x2C
#define DIK_X 0x2D
#define DIK_C 0x2E
#define DIK_V 0x2F
#define DIK_B 0x30
#define DIK_N 0x31
#define DIK_M 0x32
#define DIK_COMMA 0x33
#define DIK_PERIOD 0x34
#define DIK_SLASH 0x35
#define DIK_RSHIFT 0x36
#define DIK_MULTIPLY 0x37
#define DIK_LMENU 0x38
#define DIK_SPACE 0x39
#define DIK_CAPITAL 0x3A
#define DIK_F1 0x3B
#define DIK_F2 0x3C
#define DIK_F3 0x3D
#define DIK_F4 0x3E
#define DIK_F5 0x3F
#define DIK_F6 0x40
#define DIK_F7 0x41
#define DIK_F8 0x42
#define DIK_F9 0x43
#define DIK_F10 0x44
#define DIK_NUMLOCK 0x45
#define DIK_SCROLL 0x46
// The keypad codes follow its rows: 7, 8 and 9 are 0x47 to 0x49, and 0 is 0x52.
#define DIK_NUMPAD7 0x47
#define DIK_NUMPAD8 0x48
#define DIK_NUMPAD9 0x49
#define DIK_SUBTRACT 0x4A
#define DIK_NUMPAD4 0x4B
#define DIK_NUMPAD5 0x4C
#define DIK_NUMPAD6 0x4D
#define DIK_ADD 0x4E
#define DIK_NUMPAD1 0x4F
#define DIK_NUMPAD2 0x50
#define DIK_NUMPAD3 0x51
#define DIK_NUMPAD0 0x52
#define DIK_DECIMAL 0x53
#define DIK_OEM_102 0x56
#define DIK_F11 0x57
#define DIK_F12 0x58
// An extended key is its base key's code with bit 7 set. NUMPADENTER 0x9C is RETURN 0x1C | 0x80,
// and UP 0xC8 is NUMPAD8 0x48 | 0x80.
#define DIK_NUMPADENTER 0x9C
#define DIK_RCONTROL 0x9D
#define DIK_DIVIDE 0xB5
#define DIK_SYSRQ 0xB7
#define DIK_RMENU 0xB8
#define DIK_PAUSE 0xC5
#define DIK_HOME 0xC7
#define DIK_UP 0xC8
#define DIK_PRIOR 0xC9
#define DIK_LEFT 0xCB
#define DIK_RIGHT 0xCD
#define DIK_END 0xCF
#define DIK_DOWN 0xD0
#define DIK_NEXT 0xD1
#define DIK_INSERT 0xD2
#define DIK_DELETE 0xD3
#define DIK_LWIN 0xDB
#define DIK_RWIN 0xDC
#define DIK_APPS 0xDD
