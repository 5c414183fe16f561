// Recording fakes of the input system and the keyboard device, logging into
// fakes::SharedLog() as "<label>.<method>", for the start-up and teardown tests.
#pragma once
#include <string>
#include <vector>
#include <windows.h>
#include <dinput.h>
#include "fakes/recording_device.h"

namespace fakes {

class FakeKeyboard : public IDirectInputDeviceA {
public:
    HRESULT QueryInterface(REFIID, void** object) override { *object = nullptr; return E_NOINTERFACE; }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { Log("Release"); return references ? --references : 0; }
    HRESULT Acquire() override { Log("Acquire"); return acquireResult; }
    HRESULT Unacquire() override { Log("Unacquire"); return 0; }
    HRESULT GetDeviceState(DWORD, LPVOID) override { Log("GetDeviceState"); return 0; }
    HRESULT SetDataFormat(LPCDIDATAFORMAT format) override {
        Log("SetDataFormat");
        dataFormat = format;
        return 0;
    }
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
        Log("SetCooperativeLevel");
        cooperativeWindow = window;
        cooperativeFlags = flags;
        return cooperativeResult;
    }

    HRESULT acquireResult = 0;
    HRESULT cooperativeResult = 0;
    HWND cooperativeWindow = nullptr;
    DWORD cooperativeFlags = 0;
    LPCDIDATAFORMAT dataFormat = nullptr;
    ULONG references = 1;

private:
    void Log(const char* method) { SharedLog().push_back(std::string("Keyboard.") + method); }
};

class FakeInputSystem : public IDirectInputA {
public:
    HRESULT QueryInterface(REFIID, void** object) override { *object = nullptr; return E_NOINTERFACE; }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override {
        SharedLog().push_back("Input.Release");
        return references ? --references : 0;
    }
    HRESULT CreateDevice(REFGUID device, LPDIRECTINPUTDEVICEA* created, LPUNKNOWN) override {
        SharedLog().push_back("Input.CreateDevice");
        askedForKeyboard = device == GUID_SysKeyboard;
        if (createResult != 0) return createResult;
        *created = handOut ? handOut : &keyboard;
        return 0;
    }

    FakeKeyboard keyboard;
    FakeKeyboard* handOut = nullptr;  // a keyboard of the test's own, in place of `keyboard`
    HRESULT createResult = 0;
    bool askedForKeyboard = false;
    ULONG references = 1;
};

// The teardown's releases as they reach the fakes: both views' devices and
// Direct3D objects, the keyboard and the input system, the six sound buffers
// ("<soundLabel>0" to 5) and the sound system.
inline std::vector<std::string> TeardownReleases(const std::string& soundLabel, const std::string& systemLabel) {
    std::vector<std::string> order = {"Direct3D1.Device.Release", "Direct3D1.Release",
                                      "Direct3D2.Device.Release", "Direct3D2.Release",
                                      "Keyboard.Unacquire",       "Keyboard.Release",
                                      "Input.Release"};
    for (int i = 0; i < 6; i++) order.push_back(soundLabel + std::to_string(i) + ".Release");
    order.push_back(systemLabel + ".Release");
    return order;
}

}  // namespace fakes
