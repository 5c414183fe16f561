// A top-level window's picture on the GPU, in the stand-in's one OpenGL context
// (d3d9/gl_context.h), which the devices draw with too: a composition target of
// the client area's size (rows from the top, blue first, as the window's own back
// buffer holds them) that the devices' pictures are copied into and what GDI drew
// is uploaded into. Showing it copies it to the window's back buffer; the swap puts
// it on the screen.
#pragma once
#include <cstdint>
#include <windows.h>

struct SDL_Window;

namespace standin {

struct Composition {
    unsigned target = 0;            // the composition: a texture and its framebuffer; 0 when none
    unsigned targetFramebuffer = 0;
    unsigned pictureFramebuffer = 0;  // reads a device's back buffer
    int width = 0, height = 0;
    bool unshown = false;           // composed into since it was last shown
    bool verticalSync = false;      // the display's swap waits for its refresh
    int swapInterval = -1;
    uint64_t lastSwap = 0;          // SDL performance counter
    int quickSwaps = 0;
};

// The largest width or height a window's picture can have; 0 without OpenGL.
int LargestPicture();

// Gives an SDL window made with SDL_WINDOW_OPENGL a composition target of its
// client size, black. False, with a line on standard error, when there is no
// OpenGL or the target cannot be made.
bool OpenComposition(SDL_Window* window, int width, int height, Composition* composition);
void CloseComposition(SDL_Window* window, Composition* composition);

// Copies pixels (0xAARRGGBB, rows top first, `pitch` pixels apart, the first one
// at `source`) into the rectangle `to` of the composition.
void UploadPixels(Composition* composition, const uint32_t* source, int pitch, RECT to);

// Blits a colour texture of the devices' context (rows from the top) into the
// rectangle `into` of the composition, stretched to it, drawing only inside the clips.
void BlitPicture(Composition* composition, unsigned picture, int width, int height,
                 RECT into, const RECT* clips, int clipCount);

// Copies the composition into the window's back buffer and waits for the GPU to
// finish everything drawn so far, so that only the swap is left.
void PrepareShow(SDL_Window* window, Composition* composition);

// Swaps the window's buffers, on the display's refresh when `onRefresh` (only
// where the composition has a vertical sync), at once otherwise.
void SwapShown(SDL_Window* window, Composition* composition, bool onRefresh);

// The composition's pixels, 0xFFRRGGBB, rows top first (for the stand-in's tests).
bool ReadComposition(Composition* composition, uint32_t* pixels);

}  // namespace standin
