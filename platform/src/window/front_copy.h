// Putting part of a window's back buffer on the screen without a swap, so that
// the back buffer keeps what it holds (GLX_MESA_copy_sub_buffer on X11).
#pragma once

struct SDL_Window;

namespace standin {

// True when the window's display can copy part of its back buffer to the screen.
bool CanCopyToFront(SDL_Window* window);

// Copies a rectangle of the back buffer of the window the OpenGL context is on
// (OpenGL's window coordinates: x and y of its bottom-left corner) to the screen.
void CopyToFront(SDL_Window* window, int x, int y, int width, int height);

}  // namespace standin
