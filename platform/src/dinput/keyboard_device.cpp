// The keyboard device. In foreground mode it can be acquired only while its window
// is the active window, and it loses the acquisition when that window loses it.
#include "dinput/keyboard_device.h"
#include <SDL.h>
#include <cstdio>
#include <cstring>
#include "com/com_object.h"
#include "window/window_system.h"
#include "com/report.h"

namespace standin {
namespace {

// A success code that Acquire and Unacquire return when there is nothing to change.
constexpr HRESULT kNoEffect = S_FALSE;

class KeyboardDevice : public ComObject<IDirectInputDeviceA, &IID_IDirectInputDeviceA> {
public:
    // Only the size of the format and its 256-byte data size are checked, never its object list.
    // Acquire refuses to run until a format has been set, and the format cannot change while the
    // device is acquired.
    HRESULT SetDataFormat(LPCDIDATAFORMAT format) override {
        if (acquired) return DIERR_ACQUIRED;
        if (!format || format->dwSize != sizeof(DIDATAFORMAT) || format->dwDataSize != 256) {
            Report("keyboard: unsupported data format");
            return DIERR_INVALIDPARAM;
        }
        formatSet = true;
        return DI_OK;
    }

    // Exactly one of exclusive or non-exclusive, and exactly one of foreground or background, must
    // be set: both or neither gives DIERR_INVALIDPARAM. These checks come before the acquired
    // check, so bad flags are refused as invalid even while the device is acquired.
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
        bool exclusive = flags & DISCL_EXCLUSIVE, nonExclusive = flags & DISCL_NONEXCLUSIVE;
        bool foreground = flags & DISCL_FOREGROUND, background = flags & DISCL_BACKGROUND;
        if (exclusive == nonExclusive || foreground == background) return DIERR_INVALIDPARAM;
        if (exclusive && background) return DIERR_UNSUPPORTED;  // not for the keyboard
        Window* record = FindWindowRecord(window);
        if (foreground && (!record || record->parent)) {
            Report("keyboard: foreground mode needs a top-level window");
            return DIERR_INVALIDPARAM;
        }
        if (acquired) return DIERR_ACQUIRED;
        cooperativeWindow = window;
        foregroundOnly = foreground;
        return DI_OK;
    }

    // An acquisition that has since lost the foreground is taken again rather than answered with
    // kNoEffect. The activation serial recorded here is what LostForeground later compares
    // against.
    HRESULT Acquire() override {
        if (!formatSet) return DIERR_INVALIDPARAM;
        if (acquired && !LostForeground()) return kNoEffect;
        if (foregroundOnly && GetForegroundWindow() != cooperativeWindow) return DIERR_OTHERAPPHASPRIO;
        acquired = true;
        inputLost = false;
        serial = ActivationSerial();
        return DI_OK;
    }

    HRESULT Unacquire() override {
        if (!acquired) return kNoEffect;
        acquired = false;
        inputLost = false;
        return DI_OK;
    }

    // Loss of the foreground is noticed only here, when the state is read. Only a size of exactly
    // 256 is accepted.
    HRESULT GetDeviceState(DWORD size, LPVOID state) override {
        if (!state || size != 256) return DIERR_INVALIDPARAM;
        if (acquired && LostForeground()) {
            acquired = false;
            inputLost = true;
        }
        if (!acquired) {
            // The first read after the loss tells of it; later ones find the device unacquired.
            HRESULT result = inputLost ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
            inputLost = false;
            return result;
        }
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        FillKeyboardState(keys, count, static_cast<BYTE*>(state));
        return DI_OK;
    }

private:
    // Comparing the serial also catches the window losing activation and getting it back between
    // two reads, even when it is the foreground window again at the time of the read.
    bool LostForeground() const {
        return foregroundOnly && (serial != ActivationSerial() || GetForegroundWindow() != cooperativeWindow);
    }

    bool formatSet = false;
    bool acquired = false;
    bool inputLost = false;
    bool foregroundOnly = false;
    HWND cooperativeWindow = nullptr;
    uint64_t serial = 0;
};

}  // namespace

// The low seven bits of the scan code are kept, and its 0x100 bit becomes 0x80. For example, 0x11C
// gives 0x1C | 0x80 = 0x9C.
BYTE KeyCodeOfScancode(int scancode) {
    UINT scanCode = ScanCodeOfScancode(scancode);
    return static_cast<BYTE>((scanCode & 0x7F) | ((scanCode & 0x100) ? 0x80 : 0));
}

// All 256 bytes are cleared first, so a null SDL state leaves every key up. Scancodes whose code
// is 0 are skipped.
void FillKeyboardState(const unsigned char* sdlState, int count, BYTE* state) {
    std::memset(state, 0, 256);
    for (int scancode = 0; sdlState && scancode < count; ++scancode) {
        if (!sdlState[scancode]) continue;
        BYTE code = KeyCodeOfScancode(scancode);
        if (code) state[code] = 0x80;
    }
}

LPDIRECTINPUTDEVICEA NewKeyboardDevice() { return new KeyboardDevice(); }

}  // namespace standin
