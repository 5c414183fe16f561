/*
 * Implements the fake keyboard's device calls, each logged by name in `calls`, as are
 * QueryInterface, AddRef and Release. Acquisition decides what GetDeviceState returns: the key
 * bytes when acquired, otherwise an error, with a lost acquisition reported once as
 * DIERR_INPUTLOST before reads settle on DIERR_NOTACQUIRED.
 */
#include "fakes/fake_keyboard.h"
#include <algorithm>
#include <cstring>

FakeKeyboard::FakeKeyboard() { std::memset(keys, 0, sizeof keys); }

void FakeKeyboard::LoseAcquisition() {
    // Only an acquired device records a loss, so calling this twice or before Acquire yields no
    // DIERR_INPUTLOST.
    if (acquired) inputLost = true;
    acquired = false;
}

int FakeKeyboard::CallCount(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

void FakeKeyboard::Heard(fakes::ComCall call) {
    switch (call) {
    case fakes::ComCall::QueryInterface: calls.push_back("QueryInterface"); break;
    case fakes::ComCall::AddRef: calls.push_back("AddRef"); break;
    case fakes::ComCall::Release: calls.push_back("Release"); break;
    }
}

HRESULT FakeKeyboard::Acquire() {
    calls.push_back("Acquire");
    // Refusal is checked before the already-acquired case, so it fails even on an acquired device.
    if (refuseAcquire) return DIERR_OTHERAPPHASPRIO;
    if (acquired) return S_FALSE;
    acquired = true;
    inputLost = false;
    return DI_OK;
}

HRESULT FakeKeyboard::Unacquire() {
    calls.push_back("Unacquire");
    if (!acquired) return S_FALSE;
    acquired = false;
    return DI_OK;
}

HRESULT FakeKeyboard::GetDeviceState(DWORD size, LPVOID state) {
    calls.push_back("GetDeviceState");
    // The size must be exactly 256 bytes, and it is checked before acquisition.
    if (!state || size != sizeof keys) return DIERR_INVALIDPARAM;
    if (!acquired) {
        HRESULT result = inputLost ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
        inputLost = false;
        return result;
    }
    std::memcpy(state, keys, sizeof keys);
    return DI_OK;
}

HRESULT FakeKeyboard::SetDataFormat(LPCDIDATAFORMAT format) {
    calls.push_back("SetDataFormat");
    dataFormat = format;
    return format ? DI_OK : DIERR_INVALIDPARAM;
}

HRESULT FakeKeyboard::SetCooperativeLevel(HWND window, DWORD flags) {
    calls.push_back("SetCooperativeLevel");
    cooperativeWindow = window;
    cooperativeFlags = flags;
    return DI_OK;
}
