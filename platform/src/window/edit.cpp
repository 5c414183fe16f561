// The built-in "EDIT" class: it takes the focus when clicked and takes the keys
// that come to it. It draws nothing: whoever presents into it owns its pixels.
#include "window/window_system.h"

LRESULT CALLBACK EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN: SetFocus(window); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
