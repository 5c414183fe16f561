// Device contexts of windows: taken with GetDC, given back with ReleaseDC; each
// starts with the platform's defaults (black text on an opaque white background).
#include "gdi/device_context.h"
#include <map>
#include <memory>
#include "window/window_system.h"

namespace standin {
namespace {

// Contexts are keyed by the handle value GetDC returned. The map owns them, and ReleaseDC's erase
// frees one.
std::map<uintptr_t, std::unique_ptr<DeviceContext>>& Contexts() {
    static std::map<uintptr_t, std::unique_ptr<DeviceContext>> contexts;
    return contexts;
}

}  // namespace

// A context whose window is no longer known is treated as absent, though its entry stays in the
// map until ReleaseDC.
DeviceContext* FindDeviceContext(HDC dc) {
    auto found = Contexts().find(reinterpret_cast<uintptr_t>(dc));
    if (found == Contexts().end() || !FindWindowRecord(found->second->window)) return nullptr;
    return found->second.get();
}

}  // namespace standin

using namespace standin;

HDC WINAPI GetDC(HWND window) {
    if (!FindWindowRecord(window)) return nullptr;
    // Each GetDC hands out a new handle four above the last. Two calls for the same window give
    // two separate contexts, each with its own colors and mode.
    static uintptr_t next = 0x40000;
    next += 4;
    auto context = std::make_unique<DeviceContext>();
    context->window = window;
    Contexts()[next] = std::move(context);
    return reinterpret_cast<HDC>(next);
}

int WINAPI ReleaseDC(HWND window, HDC dc) {
    auto found = Contexts().find(reinterpret_cast<uintptr_t>(dc));
    // A handle given back with a different window is refused with 0 and stays in the map.
    if (found == Contexts().end() || found->second->window != window) return 0;
    Contexts().erase(found);
    return 1;
}

COLORREF WINAPI SetBkColor(HDC dc, COLORREF color) {
    DeviceContext* context = FindDeviceContext(dc);
    if (!context) return CLR_INVALID;
    COLORREF previous = context->backgroundColor;
    // Only the low 24 bits are kept, so the top byte of the COLORREF is dropped.
    context->backgroundColor = color & 0x00FFFFFF;
    return previous;
}

COLORREF WINAPI SetTextColor(HDC dc, COLORREF color) {
    DeviceContext* context = FindDeviceContext(dc);
    if (!context) return CLR_INVALID;
    COLORREF previous = context->textColor;
    context->textColor = color & 0x00FFFFFF;
    return previous;
}

int WINAPI SetBkMode(HDC dc, int mode) {
    DeviceContext* context = FindDeviceContext(dc);
    // Any mode other than OPAQUE or TRANSPARENT fails with 0 and leaves the context unchanged.
    if (!context || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    int previous = context->backgroundMode;
    context->backgroundMode = mode;
    return previous;
}
