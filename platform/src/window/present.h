// What the window system offers the rest of the stand-in: a device composes its
// finished picture into a window's place in its top-level window's composition,
// and the composition is shown.
#pragma once
#include <cstdint>
#include <windows.h>

namespace standin {

// True while the window exists.
bool WindowExists(HWND window);

// The window's client size in pixels; false when the window does not exist.
bool WindowClientSize(HWND window, int* width, int* height);

// Copies a picture (rows top first, each pixel 0xAARRGGBB) into the window's pixels,
// clipped to the window, as GDI draws into it. False when the window does not exist.
bool PresentToWindow(HWND window, const uint32_t* pixels, int width, int height);

// Blits a colour texture of the devices' OpenGL context (width x height, rows
// from the top, complete) over the window's client area in its top-level window's
// composition, stretched to fill it, where the window shows; then readies the
// composition to be shown, so that only the swap is left. False when the window
// does not exist.
bool ComposePicture(HWND window, unsigned picture, int width, int height);

// True when the display of the window waits for its refresh when it shows.
bool ShowsOnRefresh(HWND window);

// Puts the composition of the window's top-level window on the screen: on the
// display's refresh when `onRefresh` and the display has one, at once otherwise.
void ShowComposition(HWND window, bool onRefresh);

}  // namespace standin
