// What the stand-in's own tests ask of the window system beyond the platform's calls.
#pragma once
#include <cstdint>
#include <vector>
#include <windows.h>

namespace standin::testing {

// The picture a top-level window shows (its composition), rows top first, each
// pixel 0xFFRRGGBB, with its width. False for a window that is not top-level.
bool ReadShownPicture(HWND topLevel, std::vector<uint32_t>* pixels, int* width);

// Top-level windows made from now on show their pictures by swapping their
// buffers even where the display could copy what changed to the screen.
void ShowBySwapping(bool swapping);

}  // namespace standin::testing
