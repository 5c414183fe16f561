// Keyboard focus and activation: one active top-level window, and the window
// that gets the keys, which is it or one of its children.
#include "window/window_system.h"

namespace standin {
namespace {

HWND g_Active = nullptr;
HWND g_Focus = nullptr;
uint64_t g_ActivationSerial = 0;

void Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Window* record = FindWindowRecord(window)) record->procedure(window, message, wParam, lParam);
}

bool InTree(Window* root, HWND window) {
    for (Window* w = FindWindowRecord(window); w; w = FindWindowRecord(w->parent))
        if (w == root) return true;
    return false;
}

}  // namespace

uint64_t ActivationSerial() { return g_ActivationSerial; }

void ActivateWindow(Window* topLevel) {
    if (!topLevel || topLevel->handle == g_Active) return;
    HWND previous = g_Active;
    HWND window = topLevel->handle;
    if (previous) DeactivateWindow(FindWindowRecord(previous));
    g_Active = window;
    ++g_ActivationSerial;
    Send(window, WM_ACTIVATEAPP, TRUE, 0);
    Send(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    // A window procedure that leaves WM_ACTIVATE to the default gets the focus from it;
    // one that handles the message itself still has the keys come to the window.
    if (g_Active == window && !g_Focus) SetFocus(window);
}

void DeactivateWindow(Window* topLevel) {
    if (!topLevel || topLevel->handle != g_Active) return;
    HWND window = topLevel->handle;
    if (g_Focus && InTree(topLevel, g_Focus)) {
        HWND lost = g_Focus;
        g_Focus = nullptr;
        Send(lost, WM_KILLFOCUS, 0, 0);
    }
    g_Active = nullptr;
    ++g_ActivationSerial;
    Send(window, WM_ACTIVATE, WA_INACTIVE, 0);
    Send(window, WM_ACTIVATEAPP, FALSE, 0);
}

void ForgetFocus(Window* destroyed) {
    if (g_Focus && InTree(destroyed, g_Focus)) {
        HWND lost = g_Focus;
        // The focus goes back to the parent of a destroyed child, as on the platform.
        Window* parent = FindWindowRecord(destroyed->parent);
        g_Focus = nullptr;
        Send(lost, WM_KILLFOCUS, 0, 0);
        if (parent && !parent->destroying) SetFocus(parent->handle);
    }
    if (!destroyed->parent) DeactivateWindow(destroyed);
}

}  // namespace standin

using namespace standin;

HWND WINAPI GetFocus(void) { return g_Focus; }
HWND WINAPI GetActiveWindow(void) { return g_Active; }
HWND WINAPI GetForegroundWindow(void) { return g_Active; }

HWND WINAPI SetFocus(HWND window) {
    HWND previous = g_Focus;
    if (!window) {
        g_Focus = nullptr;
        if (previous) Send(previous, WM_KILLFOCUS, 0, 0);
        return previous;
    }
    Window* record = FindWindowRecord(window);
    if (!record || record->destroying) return nullptr;
    if (window == g_Focus) return previous;
    Window* topLevel = TopLevelOf(record);
    if (topLevel->handle != g_Active) {
        ActivateWindow(topLevel);
        previous = g_Focus;
        if (window == g_Focus || !FindWindowRecord(window)) return previous;
    }
    g_Focus = window;
    if (previous) Send(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (g_Focus == window) Send(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}
