// SDL's video subsystem, started when the first window opens or a Direct3D
// object first asks for the display.
#include <SDL.h>
#include <dlfcn.h>
#include <X11/Xlib.h>
#include <cstdio>
#include "window/window_system.h"
#include "com/report.h"

namespace standin {
namespace {

// A window that another program destroyed (a close from outside) stays in our
// tables until the game destroys it; requests on it are refused by the X server,
// and those refusals must not end the game.
int IgnoreGoneWindows(Display*, XErrorEvent* error) {
    if (error->error_code != BadWindow && error->error_code != BadDrawable &&
        error->error_code != BadMatch)
        Report("window system: X request refused (error %d)", error->error_code);
    return 0;
}

void InstallXErrorHandler() {
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    auto setHandler = reinterpret_cast<SetHandler>(dlsym(x11, "XSetErrorHandler"));
    if (setHandler) setHandler(IgnoreGoneWindows);
}

}  // namespace

bool StartVideo() {
    static bool started = false, failed = false;
    if (started || failed) return started;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The windows are X windows. Left to probe, SDL falls back to other drivers
    // when the X server does not answer, and one of them runs the game with no
    // window anywhere; SDL_VIDEODRIVER still chooses another driver on purpose.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // A busy X server now and then refuses a connection: ask again for a second.
    int refused = 0;
    while (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 && ++refused < 10) SDL_Delay(100);
    if (refused == 10) {
        Report("window system: no display: %s", SDL_GetError());
        failed = true;
        return false;
    }
    if (std::string(SDL_GetCurrentVideoDriver()) == "x11") {
        InstallXErrorHandler();
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    started = true;
    return true;
}

}  // namespace standin
