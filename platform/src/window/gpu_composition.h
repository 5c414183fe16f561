// A top-level window's picture on the GPU, in the stand-in's one OpenGL context
// (gl/context.h), which the devices draw with too. Its rows run from the top
// and its bytes blue first, as the window's own back buffer holds them, so that
// every copy between them is a plain copy.
//
// Where the display can put part of a back buffer on the screen without a swap,
// the window's back buffer is the composition: the devices' pictures are copied
// straight into it, and showing copies only what changed to the screen. Elsewhere
// (a display with a vertical sync to swap on) a composition target of the client
// area's size holds it, and showing copies it whole into the back buffer, which
// the swap puts on the screen. Either way, what GDI drew is uploaded into the
// target first (where the back buffer is the composition, a small one that
// passes it on a piece at a time).
#pragma once
#include <cstdint>
#include <windows.h>
#include "com/budget.h"

struct SDL_Window;

namespace standin {

struct Composition {
    unsigned target = 0;            // the target: a texture and its framebuffer; 0 when none
    unsigned targetFramebuffer = 0;
    unsigned pictureFramebuffer = 0;  // reads a device's back buffer
    int width = 0, height = 0;      // the client area's
    int targetWidth = 0, targetHeight = 0;
    bool keepsBackBuffer = false;   // the back buffer is the composition; nothing swaps it
    RECT changed = {};              // composed into since it was last shown, in client coordinates
    bool verticalSync = false;      // the display's swap waits for its refresh
    int swapInterval = -1;
    uint64_t lastSwap = 0;          // SDL performance counter
    int quickSwaps = 0;
    BudgetHold held;                // the target's pixels
};

// The largest width or height a window's picture can have; 0 without OpenGL.
int LargestPicture();

// Gives an SDL window made with SDL_WINDOW_OPENGL a composition target of its
// client size, black. False, with a line on standard error, when there is no
// OpenGL or the target cannot be made.
bool OpenComposition(SDL_Window* window, int width, int height, Composition* composition);
void CloseComposition(SDL_Window* window, Composition* composition);

// True when something was composed since the composition was last shown.
bool HasChanged(const Composition& composition);

// Marks the whole composition as changed, for a window the screen lost.
void ChangedWhole(Composition* composition);

// Copies pixels (0xAARRGGBB, rows top first, `pitch` pixels apart, the first one
// at `source`) into the rectangle `to` of the composition.
void UploadPixels(SDL_Window* window, Composition* composition, const uint32_t* source, int pitch, RECT to);

// Blits a colour texture of the devices' context (rows from the top) into the
// rectangle `into` of the composition, stretched to it, drawing only inside the clips.
void BlitPicture(SDL_Window* window, Composition* composition, unsigned picture, int width, int height,
                 RECT into, const RECT* clips, int clipCount);

// Copies the composition into the window's back buffer where that is not the
// composition already, and waits for the GPU to finish everything drawn so far,
// so that only putting it on the screen is left.
void PrepareShow(SDL_Window* window, Composition* composition);

// Puts what changed on the screen: copies it there from the back buffer that is
// the composition, or swaps the window's buffers, on the display's refresh when
// `onRefresh` (only where the composition has a vertical sync), at once otherwise.
void SwapShown(SDL_Window* window, Composition* composition, bool onRefresh);

// The composition's pixels, 0xFFRRGGBB, rows top first (for the stand-in's tests).
bool ReadComposition(SDL_Window* window, Composition* composition, uint32_t* pixels);

}  // namespace standin
