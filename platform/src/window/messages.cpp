// The thread's message queue, fed from SDL's events: keys to the window with the
// focus, clicks to the window under the pointer, closes to the top-level window.
#include <SDL.h>
#include <SDL_syswm.h>
#include <deque>
#include "window/window_system.h"

namespace standin {
namespace {

// Messages are kept in posting order, and PeekMessageA scans them from the front. The quit request
// is kept outside the queue and is returned only after no queued message matches.
std::deque<MSG> g_Queue;
bool g_QuitPosted = false;
int g_QuitCode = 0;

// lParam of a key message: repeat count, scan code, extended key, context code,
// previous key state and transition state.
LPARAM KeyParameter(UINT scanCode, bool up, bool repeat, bool alt) {
    // The repeat count is 1 in the low word, the scan code is in bits 16-23, bit 8 of the scan
    // code becomes the extended bit 24, and bits 29, 30 and 31 are the context, previous-state and
    // transition bits. Going through int32_t sign-extends bit 31 into a wider LPARAM. A key-up of
    // scan code 0x11D gives 0xC11D0001.
    uint32_t bits = 1u | ((scanCode & 0xFFu) << 16);
    if (scanCode & 0x100u) bits |= 1u << 24;
    if (alt) bits |= 1u << 29;
    if (up || repeat) bits |= 1u << 30;
    if (up) bits |= 1u << 31;
    return static_cast<LPARAM>(static_cast<int32_t>(bits));
}

void PostKey(const SDL_KeyboardEvent& key) {
    HWND focus = GetFocus();
    if (!focus) return;
    UINT virtualKey = VirtualKeyOfScancode(key.keysym.scancode);
    if (!virtualKey) return;
    bool up = key.type == SDL_KEYUP;
    // Alt on its own is not its own context: the Alt key, like F10, still gives a system key
    // message without bit 29 set.
    bool alt = (key.keysym.mod & KMOD_ALT) != 0 && virtualKey != VK_MENU;
    UINT message = up ? WM_KEYUP : WM_KEYDOWN;
    if (alt || virtualKey == VK_F10 || (virtualKey == VK_MENU)) message = up ? WM_SYSKEYUP : WM_SYSKEYDOWN;
    PostToQueue(focus, message, virtualKey,
                KeyParameter(ScanCodeOfScancode(key.keysym.scancode), up, key.repeat != 0, alt));
}

void PostClick(const SDL_MouseButtonEvent& button) {
    Window* topLevel = WindowOfSdlWindow(button.windowID);
    if (!topLevel) return;
    UINT message;
    WPARAM held;
    switch (button.button) {
    case SDL_BUTTON_LEFT: message = WM_LBUTTONDOWN, held = MK_LBUTTON; break;
    case SDL_BUTTON_RIGHT: message = WM_RBUTTONDOWN, held = MK_RBUTTON; break;
    case SDL_BUTTON_MIDDLE: message = WM_MBUTTONDOWN, held = MK_MBUTTON; break;
    default: return;
    }
    // Each button-up message is its button-down message plus one; no button is reported held after
    // it goes up.
    if (button.type == SDL_MOUSEBUTTONUP) ++message, held = 0;  // the matching button-up message
    // A press activates the top-level window before the target is found and the message is posted.
    if (button.type == SDL_MOUSEBUTTONDOWN) ActivateWindow(topLevel);
    int x = 0, y = 0;
    Window* target = WindowAtPoint(topLevel, button.x, button.y, &x, &y);
    // The target's client x goes in the low word and y in the high word; a negative coordinate
    // keeps its 16-bit two's complement.
    PostToQueue(target->handle, message, held,
                static_cast<LPARAM>((static_cast<uint32_t>(y & 0xFFFF) << 16) | (x & 0xFFFF)));
}

// Keeps repeated close requests, from SDL, X or a quit, from stacking several WM_CLOSE messages
// for one window before the first is handled.
bool ClosePending(HWND window) {
    for (const MSG& waiting : g_Queue)
        if (waiting.hwnd == window && waiting.message == WM_CLOSE) return true;
    return false;
}

void PostClose(Window* topLevel) {
    if (topLevel && !ClosePending(topLevel->handle)) PostToQueue(topLevel->handle, WM_CLOSE, 0, 0);
}

void OnWindowEvent(const SDL_WindowEvent& event) {
    Window* topLevel = WindowOfSdlWindow(event.windowID);
    if (!topLevel) return;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: PostClose(topLevel); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: ActivateWindow(topLevel); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: DeactivateWindow(topLevel); break;
    // Marking the whole composition changed makes ShowUnshownCompositions, at the end of the next
    // pump, put all of it back on the screen.
    case SDL_WINDOWEVENT_EXPOSED: ChangedWhole(&topLevel->composition); break;
    default: break;
    }
}

// An X window destroyed by another program: its window is closed.
void OnSystemEvent(const SDL_SysWMmsg* message) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!message || message->subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message->msg.x11.event;
    if (event.type != DestroyNotify) return;
    // Compares the destroyed X window with each top-level window's SDL X window and closes only
    // the one that matches.
    for (HWND handle : TopLevelWindows()) {
        Window* topLevel = FindWindowRecord(handle);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (topLevel->sdlWindow && SDL_GetWindowWMInfo(topLevel->sdlWindow, &info) &&
            info.subsystem == SDL_SYSWM_X11 && info.info.x11.window == event.xdestroywindow.window)
            PostClose(topLevel);
    }
#else
    (void)message;
#endif
}

bool Matches(const MSG& message, HWND window, UINT first, UINT last) {
    // A null window matches every window, and a range of 0 to 0 matches every message.
    if (window && message.hwnd != window) return false;
    if (first == 0 && last == 0) return true;
    return message.message >= first && message.message <= last;
}

}  // namespace

void PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG posted = {};
    posted.hwnd = window;
    posted.message = message;
    posted.wParam = wParam;
    posted.lParam = lParam;
    // Timestamps come from SDL only once its timer or video has started; before that they are 0.
    posted.time = SDL_WasInit(SDL_INIT_TIMER | SDL_INIT_VIDEO) ? SDL_GetTicks() : 0;
    g_Queue.push_back(posted);
}

void PumpEvents() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: PostKey(event.key); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: PostClick(event.button); break;
        case SDL_WINDOWEVENT: OnWindowEvent(event.window); break;
        case SDL_SYSWMEVENT: OnSystemEvent(event.syswm.msg); break;
        case SDL_QUIT:
            for (HWND handle : TopLevelWindows()) PostClose(FindWindowRecord(handle));
            break;
        default: break;
        }
    }
    // Runs after all pending events, so that exposures and uploads caused by the events are shown
    // together.
    ShowUnshownCompositions();
}

}  // namespace standin

using namespace standin;

BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT first, UINT last, UINT removeFlags) {
    if (!message) return FALSE;
    PumpEvents();
    for (auto it = g_Queue.begin(); it != g_Queue.end(); ++it) {
        if (!Matches(*it, window, first, last)) continue;
        *message = *it;
        // The message is copied out before it is erased, so erasing it does not touch what the
        // caller received.
        if (removeFlags & PM_REMOVE) g_Queue.erase(it);
        return TRUE;
    }
    // The window filter plays no part here; only the message range is checked against WM_QUIT.
    if (g_QuitPosted && (first == 0 && last == 0 ? true : WM_QUIT >= first && WM_QUIT <= last)) {
        *message = MSG{};
        message->message = WM_QUIT;
        message->wParam = static_cast<WPARAM>(g_QuitCode);
        if (removeFlags & PM_REMOVE) g_QuitPosted = false;
        return TRUE;
    }
    return FALSE;
}

BOOL WINAPI TranslateMessage(const MSG* message) {
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return FALSE;
    UINT key = static_cast<UINT>(message->wParam);
    SDL_Keymod mod = SDL_GetModState();
    bool shift = (mod & KMOD_SHIFT) != 0, caps = (mod & KMOD_CAPS) != 0;
    UINT character = 0;
    // Letters are capitals when exactly one of Shift and Caps Lock is on; digits produce
    // characters only without Shift.
    if (key >= 'A' && key <= 'Z') character = (shift != caps) ? key : key - 'A' + 'a';
    else if (key >= '0' && key <= '9' && !shift) character = key;
    else if (key == VK_SPACE || key == VK_RETURN || key == VK_BACK || key == VK_TAB || key == VK_ESCAPE)
        character = key;
    if (!character) return FALSE;
    // Ctrl with a letter gives its control code, e.g. Ctrl+C gives 3.
    if ((mod & KMOD_CTRL) && key >= 'A' && key <= 'Z') character = key - 'A' + 1;
    // The character is appended to the queue, so the caller receives it after the key message it
    // has already taken, and it keeps that key's lParam.
    PostToQueue(message->hwnd, message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, character,
                message->lParam);
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* message) {
    if (!message) return 0;
    standin::Window* record = FindWindowRecord(message->hwnd);
    if (!record) return 0;
    return record->procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    standin::Window* record = FindWindowRecord(window);
    if (!record) return 0;
    return record->procedure(window, message, wParam, lParam);
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is accepted and posts a message for the thread; an unknown window is refused.
    if (window && !FindWindowRecord(window)) return FALSE;
    PostToQueue(window, message, wParam, lParam);
    return TRUE;
}

VOID WINAPI PostQuitMessage(int exitCode) {
    g_QuitPosted = true;
    g_QuitCode = exitCode;
}

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    standin::Window* record = FindWindowRecord(window);
    if (!record) return 0;
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) SetFocus(window);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window.
        if (wParam == VK_F4 && (lParam & (1 << 29))) SendMessageA(TopLevelOf(record)->handle, WM_CLOSE, 0, 0);
        return 0;
    default: return 0;
    }
}
