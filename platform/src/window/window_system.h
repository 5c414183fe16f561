// The window system's own records: window classes, windows with their pixel
// surfaces, keyboard focus and activation, and the thread's message queue.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>
#include "com/budget.h"
#include "window/gpu_composition.h"

struct SDL_Window;

namespace standin {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    bool builtIn = false;
};

struct Window {
    HWND handle = nullptr;
    WindowClass* windowClass = nullptr;
    WNDPROC procedure = nullptr;
    std::string title;
    DWORD style = 0;
    HWND parent = nullptr;             // none for a top-level window
    std::vector<HWND> children;        // in creation order, the last one on top
    RECT outer = {0, 0, 0, 0};         // screen coordinates, or the parent's client coordinates
    int clientLeft = 0, clientTop = 0; // the client area's place inside the outer rectangle
    int clientWidth = 0, clientHeight = 0;
    BudgetHold drawable;               // the window system's front and back buffers, for a top-level window
    BudgetVector<uint32_t> pixels;      // what GDI drew into the client area, rows top first, 0xAARRGGBB
    SDL_Window* sdlWindow = nullptr;   // top-level windows only, with their composition
    Composition composition;
    bool visible = false;
    bool destroying = false;
};

// Frame of a top-level window with a caption: the client area is this much smaller.
constexpr int kFrameBorder = 4;
constexpr int kCaptionHeight = 20;

// Windows.
Window* FindWindowRecord(HWND window);
Window* TopLevelOf(Window* window);
Window* WindowAtPoint(Window* topLevel, int clientX, int clientY, int* localX, int* localY);
Window* WindowOfSdlWindow(uint32_t sdlWindowId);
std::vector<HWND> TopLevelWindows();

// Classes.
WindowClass* FindWindowClass(LPCSTR name, HINSTANCE instance);
bool ClassHasWindows(const WindowClass* windowClass);

// SDL's video subsystem on the X display, started on first use; false (with one
// line on standard error, the first time) when there is no display.
bool StartVideo();

// Composition. A top-level window's composition holds every window of its tree
// where it shows: what GDI drew (the windows' pixels) and the devices' pictures.
// Recomposite uploads every window's pixels anew, after the windows' layout or
// visibility changed; WindowPixelsChanged uploads one rectangle of a window's
// pixels (client coordinates). Either is shown on the next present or message pump.
void Recomposite(Window* topLevel);
void WindowPixelsChanged(Window* window, RECT changed);
void ShowUnshownCompositions();

// Focus and activation. The serial changes whenever a top-level window gains or
// loses the activation, so a device can tell that it lost the foreground.
void ActivateWindow(Window* topLevel);
void DeactivateWindow(Window* topLevel);
uint64_t ActivationSerial();
void ForgetFocus(Window* destroyed);

// Messages.
void PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PumpEvents();

// Virtual-key codes and keyboard scan codes of SDL's scancodes; 0 when none.
UINT VirtualKeyOfScancode(int scancode);
UINT ScanCodeOfScancode(int scancode);  // set-1 code, bit 8 set for an extended key

// Icons.
struct IconImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // rows top first, 0xAARRGGBB
};
bool DecodeIconFile(const unsigned char* bytes, size_t size, IconImage* image);
const IconImage* IconImageOf(HICON icon);

}  // namespace standin
