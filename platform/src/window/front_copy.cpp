// Copying part of a window's back buffer to the screen, through GLX's
// copy-sub-buffer extension, reached through SDL's OpenGL loader.
#include "window/front_copy.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <cstring>

namespace standin {
namespace {

using QueryExtensions = const char* (*)(Display*, int);
using CopySubBuffer = void (*)(Display*, unsigned long, int, int, int, int);

CopySubBuffer g_CopySubBuffer = nullptr;
bool g_Looked = false;

bool X11Window(SDL_Window* window, SDL_SysWMinfo* info) {
    SDL_VERSION(&info->version);
    return SDL_GetWindowWMInfo(window, info) == SDL_TRUE && info->subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool CanCopyToFront(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Window(window, &info)) return false;
    if (!g_Looked) {
        g_Looked = true;
        // Any name gives GLX an entry point; only an extension the display names works.
        auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
        const char* names = query ? query(info.info.x11.display, DefaultScreen(info.info.x11.display)) : nullptr;
        if (names && std::strstr(names, "GLX_MESA_copy_sub_buffer"))
            g_CopySubBuffer = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    }
    return g_CopySubBuffer != nullptr;
}

void CopyToFront(SDL_Window* window, int x, int y, int width, int height) {
    SDL_SysWMinfo info;
    if (g_CopySubBuffer && width > 0 && height > 0 && X11Window(window, &info))
        g_CopySubBuffer(info.info.x11.display, info.info.x11.window, x, y, width, height);
}

}  // namespace standin
