// The input system: DirectInputCreateA and the devices it makes (the keyboard).
#include <cstdio>
#include "com/com_object.h"
#include "dinput/keyboard_device.h"
#include "dinput/testing.h"
#include "com/report.h"

namespace standin {
namespace {

// While a hook is set, it takes the whole call: DirectInputCreateA then checks none of its
// arguments itself.
testing::DirectInputCreateHook g_CreateHook = nullptr;

class InputSystem : public ComObject<IDirectInputA, &IID_IDirectInputA> {
public:
    // Only the system keyboard can be made. *created is cleared before any refusal after the null
    // check, so a failed call leaves nullptr there. An outer object is refused with
    // DIERR_NOAGGREGATION.
    HRESULT CreateDevice(REFGUID device, LPDIRECTINPUTDEVICEA* created, LPUNKNOWN outer) override {
        if (!created) return DIERR_INVALIDPARAM;
        *created = nullptr;
        if (outer) return DIERR_NOAGGREGATION;
        if (device != GUID_SysKeyboard) {
            Report("DirectInput: no such device");
            return DIERR_DEVICENOTREG;
        }
        *created = NewKeyboardDevice();
        return DI_OK;
    }
};

}  // namespace

namespace testing {
void SetDirectInputCreateHook(DirectInputCreateHook hook) { g_CreateHook = hook; }
}  // namespace testing

}  // namespace standin

// The hook is looked at first, so with one set, the null check, the aggregation check and the
// version range below are all passed by.
HRESULT WINAPI DirectInputCreateA(HINSTANCE instance, DWORD version, LPDIRECTINPUTA* inputSystem,
                                  LPUNKNOWN outer) {
    if (standin::g_CreateHook) return standin::g_CreateHook(instance, version, inputSystem, outer);
    if (!inputSystem) return DIERR_INVALIDPARAM;
    *inputSystem = nullptr;
    if (outer) return DIERR_NOAGGREGATION;
    // Versions from 0x0300 to 0x0700 are accepted. For example, 0x0500 passes both checks, while
    // 0x0800 is reported and refused.
    if (version < 0x0300) return DIERR_BETADIRECTINPUTVERSION;
    if (version > 0x0700) {
        standin::Report("DirectInputCreateA: version %#x is not supported", static_cast<unsigned>(version));
        return DIERR_OLDDIRECTINPUTVERSION;
    }
    *inputSystem = new standin::InputSystem();
    return DI_OK;
}
