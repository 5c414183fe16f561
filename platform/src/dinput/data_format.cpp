// DirectInput's predefined keyboard format and the identifiers of its objects.
#include <dinput.h>

const GUID GUID_SysMouse = {0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID GUID_SysKeyboard = {0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID GUID_Key = {0x55728220, 0xD33C, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const IID IID_IDirectInputA = {0x89521360, 0xAA8A, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const IID IID_IDirectInputDeviceA = {0x5944E680, 0xC92E, 0x11CF,
                                     {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

namespace {

// One button object per key code, each one byte at the offset of its code.
constexpr DWORD kButton = 0x0000000C;
constexpr DWORD kOptional = 0x80000000;

struct KeyObjects {
    DIOBJECTDATAFORMAT objects[256];
    KeyObjects() {
        for (DWORD code = 0; code < 256; ++code)
            objects[code] = {&GUID_Key, code, kButton | kOptional | (code << 8), 0};
    }
};

KeyObjects g_KeyObjects;

}  // namespace

const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS, 256, 256,
                                     g_KeyObjects.objects};
