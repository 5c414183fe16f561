// What the window system offers the rest of the stand-in: a device presents its
// finished picture into a window's pixels, and the top-level window is shown anew.
#pragma once
#include <cstdint>
#include <windows.h>

namespace standin {

// True while the window exists.
bool WindowExists(HWND window);

// The window's client size in pixels; false when the window does not exist.
bool WindowClientSize(HWND window, int* width, int* height);

// Copies a picture (rows top first, each pixel 0xAARRGGBB) into the window's pixels,
// clipped to the window, and recomposites and shows its top-level window.
// False when the window does not exist.
bool PresentToWindow(HWND window, const uint32_t* pixels, int width, int height);

}  // namespace standin
