// A keyboard device for the game's tests: keys are pressed and released by key
// code, the device can lose its acquisition or refuse one, and it records its calls.
#pragma once
#include <windows.h>
#include <dinput.h>
#include <string>
#include <vector>
#include "fakes/fake_com_object.h"

class FakeKeyboard : public fakes::FakeComObject<IDirectInputDeviceA> {
public:
    FakeKeyboard();

    // The calls received, in order, by name ("Acquire", "GetDeviceState", ...).
    std::vector<std::string> calls;
    HWND cooperativeWindow = nullptr;
    DWORD cooperativeFlags = 0;
    LPCDIDATAFORMAT dataFormat = nullptr;

    bool acquired = false;
    bool refuseAcquire = false;  // Acquire fails as it does without the foreground

    void PressKey(BYTE keyCode) { keys[keyCode] = 0x80; }
    void ReleaseKey(BYTE keyCode) { keys[keyCode] = 0; }
    // As when the window loses the foreground: reads fail until Acquire succeeds.
    void LoseAcquisition();
    int CallCount(const std::string& name) const;

    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    HRESULT GetDeviceState(DWORD size, LPVOID state) override;
    HRESULT SetDataFormat(LPCDIDATAFORMAT format) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;

    // A fake lives in its test, never freed by Release.
    ~FakeKeyboard() override = default;

protected:
    // QueryInterface, AddRef and Release are recorded too.
    void Heard(fakes::ComCall call) override;

private:
    BYTE keys[256];
    bool inputLost = false;
};
