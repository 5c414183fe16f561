// What the X server shows of a top-level window: the pixels that reached the
// screen, as a player sees them, for tests of how pictures get there.
#pragma once
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdint>
#include <vector>
#include <windows.h>
#include "window/window_system.h"

namespace screentest {

inline bool X11Of(HWND topLevel, SDL_SysWMinfo* info) {
    const standin::Window* record = standin::FindWindowRecord(topLevel);
    SDL_VERSION(&info->version);
    return record && record->sdlWindow && SDL_GetWindowWMInfo(record->sdlWindow, info) == SDL_TRUE &&
           info->subsystem == SDL_SYSWM_X11;
}

// Waits (up to 2 s) until the X server shows the window.
inline bool WaitUntilViewable(HWND topLevel) {
    SDL_SysWMinfo info;
    if (!X11Of(topLevel, &info)) return false;
    for (int i = 0; i < 200; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) &&
            attributes.map_state == IsViewable)
            return true;
        SDL_Delay(10);
    }
    return false;
}

// The pixel at (x, y) of the window's client area on the screen, 0xFFRRGGBB;
// 0 when it cannot be read.
inline uint32_t OnScreen(HWND topLevel, int x, int y) {
    SDL_SysWMinfo info;
    if (!X11Of(topLevel, &info)) return 0;
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) | 0xFF000000u;
    XDestroyImage(image);
    return pixel;
}

// The whole client area on the screen, width x height pixels 0xFFRRGGBB, rows top
// first; false when it cannot be read.
inline bool OnScreenPicture(HWND topLevel, int width, int height, std::vector<uint32_t>* pixels) {
    SDL_SysWMinfo info;
    if (!X11Of(topLevel, &info)) return false;
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return false;
    pixels->assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            (*pixels)[static_cast<size_t>(y) * width + x] = static_cast<uint32_t>(XGetPixel(image, x, y)) | 0xFF000000u;
    XDestroyImage(image);
    return true;
}

}  // namespace screentest
