// Composition: a top-level window shows its own pixels with its children's pixel
// surfaces over them, each child clipped to its parent's client area.
#include <SDL.h>
#include <algorithm>
#include "window/present.h"
#include "window/window_system.h"

namespace standin {
namespace {

// Copies a window's pixels, then its children's, into the picture at (left, top),
// clipped to the clip rectangle.
void ComposeInto(const Window* window, std::vector<uint32_t>& picture, int pictureWidth, int left,
                 int top, RECT clip) {
    // Intersecting the client rectangle with the inherited clip keeps each window inside its
    // ancestors' client areas and inside the picture.
    RECT client = {left, top, left + window->clientWidth, top + window->clientHeight};
    clip.left = std::max(clip.left, client.left);
    clip.top = std::max(clip.top, client.top);
    clip.right = std::min(clip.right, client.right);
    clip.bottom = std::min(clip.bottom, client.bottom);
    // With an empty intersection the children are skipped too, since their clips could only be
    // smaller.
    if (clip.left >= clip.right || clip.top >= clip.bottom) return;
    for (int y = clip.top; y < clip.bottom; ++y) {
        // The row is y - top in the window's own pixels, and columns start at clip.left - left. A
        // window at left 10 with clip.left 12 starts at column 2.
        const uint32_t* source = &window->pixels[static_cast<size_t>(y - top) * window->clientWidth];
        std::copy(source + (clip.left - left), source + (clip.right - left),
                  &picture[static_cast<size_t>(y) * pictureWidth + clip.left]);
    }
    // Children are drawn after their parent and in list order, so later children cover earlier
    // ones.
    for (HWND handle : window->children) {
        const Window* child = FindWindowRecord(handle);
        if (!child || !child->visible) continue;
        // A child's client origin is its parent's client origin plus its outer offset plus its
        // client offset. Parent at 0, outer.left 5 and clientLeft 2 give 7.
        ComposeInto(child, picture, pictureWidth, left + child->outer.left + child->clientLeft,
                    top + child->outer.top + child->clientTop, clip);
    }
}

}  // namespace

void Recomposite(Window* topLevel) {
    if (!topLevel || !topLevel->sdlWindow || !topLevel->visible) return;
    int width = topLevel->clientWidth, height = topLevel->clientHeight;
    if (width <= 0 || height <= 0) return;
    // Parts that no window covers stay opaque black.
    std::vector<uint32_t> picture(static_cast<size_t>(width) * height, 0xFF000000u);
    ComposeInto(topLevel, picture, width, 0, 0, RECT{0, 0, width, height});
    SDL_Surface* surface = SDL_GetWindowSurface(topLevel->sdlWindow);
    if (!surface) return;
    // Only the overlap is copied, since the SDL surface may differ in size from the client area.
    int rows = std::min(height, surface->h), columns = std::min(width, surface->w);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    SDL_ConvertPixels(columns, rows, SDL_PIXELFORMAT_ARGB8888, picture.data(), width * 4,
                      surface->format->format, surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(topLevel->sdlWindow);
}

bool WindowExists(HWND window) { return FindWindowRecord(window) != nullptr; }

bool WindowClientSize(HWND window, int* width, int* height) {
    Window* record = FindWindowRecord(window);
    if (!record) return false;
    if (width) *width = record->clientWidth;
    if (height) *height = record->clientHeight;
    return true;
}

bool PresentToWindow(HWND window, const uint32_t* pixels, int width, int height) {
    Window* record = FindWindowRecord(window);
    if (!record) return false;
    // There is nothing to copy, but the window exists, so the call still succeeds.
    if (!pixels || width <= 0 || height <= 0) return true;
    // Source rows are width pixels apart, and each row is cut to the client area.
    int rows = std::min(height, record->clientHeight), columns = std::min(width, record->clientWidth);
    for (int y = 0; y < rows; ++y)
        std::copy(pixels + static_cast<size_t>(y) * width, pixels + static_cast<size_t>(y) * width + columns,
                  &record->pixels[static_cast<size_t>(y) * record->clientWidth]);
    // The top-level window is recomposed, so the new pixels show with the children drawn over
    // them.
    Recomposite(TopLevelOf(record));
    return true;
}

}  // namespace standin
