// Windows: top-level windows with an SDL window each, child windows as rectangles
// of their parent with pixel surfaces of their own.
#include <SDL.h>
#include <cstdio>
#include <map>
#include <new>
#include "com/allocate.h"
#include "window/window_system.h"
#include "com/report.h"

namespace standin {
namespace {

// Every window record, keyed by its handle's value. The map owns the records, so erasing an entry
// frees the Window and leaves any pointer to it dangling. Being a function-local static, it is
// built on first use.
std::map<uintptr_t, std::unique_ptr<Window>>& Windows() {
    static std::map<uintptr_t, std::unique_ptr<Window>> windows;
    return windows;
}

// GetDesktopWindow's handle. It lies below every value NewHandle returns and is never stored in
// the map, so FindWindowRecord returns null for it and IsWindow reports FALSE.
const HWND kDesktopWindow = reinterpret_cast<HWND>(uintptr_t{0x10010});

// Each call returns a value 4 above the last, so the first handle is 0x20004 and the next 0x20008.
// A destroyed window's handle is therefore not given to a later window.
HWND NewHandle() {
    static uintptr_t next = 0x20000;
    next += 4;
    return reinterpret_cast<HWND>(next);
}

// The test is only for a nonzero result, so a non-child style carrying any bit of WS_CAPTION gets
// the frame offsets.
bool HasFrame(DWORD style) { return (style & WS_CHILD) == 0 && (style & WS_CAPTION) != 0; }

// One CREATESTRUCTA on the stack serves both messages. Its pointer is valid only during these
// calls, and it carries the outer rectangle as it was given.
void SendCreateMessages(Window* window, LPCSTR className, LPCSTR title, HINSTANCE instance,
                        LPVOID param, DWORD exStyle) {
    CREATESTRUCTA create = {};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hwndParent = window->parent;
    create.x = window->outer.left;
    create.y = window->outer.top;
    create.cx = window->outer.right - window->outer.left;
    create.cy = window->outer.bottom - window->outer.top;
    create.style = static_cast<LONG>(window->style);
    create.lpszName = title;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    LPARAM lParam = reinterpret_cast<LPARAM>(&create);
    window->procedure(window->handle, WM_NCCREATE, 0, lParam);
    // The procedure may destroy the window during WM_NCCREATE. Its record is then gone and
    // WM_CREATE is not sent.
    if (FindWindowRecord(window->handle))
        window->procedure(window->handle, WM_CREATE, 0, lParam);
}

// The SDL window takes the client area's screen position and size and starts hidden until
// ShowWindow. If the composition cannot be opened, the SDL window is destroyed again, so the
// record is left with neither.
bool OpenSdlWindow(Window* window) {
    window->sdlWindow = SDL_CreateWindow(window->title.c_str(), window->outer.left + window->clientLeft,
                                         window->outer.top + window->clientTop, window->clientWidth,
                                         window->clientHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window->sdlWindow) {
        Report("CreateWindowExA: cannot open a window: %s", SDL_GetError());
        return false;
    }
    if (!OpenComposition(window->sdlWindow, window->clientWidth, window->clientHeight, &window->composition)) {
        SDL_DestroyWindow(window->sdlWindow);
        window->sdlWindow = nullptr;
        return false;
    }
    // The class's large icon is preferred and the small one used otherwise. Having no image for
    // either is not a failure.
    HICON icon = window->windowClass->icon ? window->windowClass->icon : window->windowClass->smallIcon;
    if (const IconImage* image = IconImageOf(icon)) {
        // The surface only points at the icon's pixels. The const_cast is there because SDL takes
        // a non-const pointer, and the surface is freed right after the icon is set.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(image->pixels.data()), image->width, image->height, 32,
            image->width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface) {
            SDL_SetWindowIcon(window->sdlWindow, surface);
            SDL_FreeSurface(surface);
        }
    }
    return true;
}

void CloseSdlWindow(Window* window) {
    // Does nothing for a window without an SDL window, such as a child or one already closed. The
    // composition is closed before the window it was opened on.
    if (!window->sdlWindow) return;
    CloseComposition(window->sdlWindow, &window->composition);
    SDL_DestroyWindow(window->sdlWindow);
    window->sdlWindow = nullptr;
}

// The pixel store of a window's client area, black; false, with a line on standard
// error, when the window is larger than a picture can be or memory runs out.
bool AllocatePixels(Window* window) {
    if (!StartVideo()) return false;
    // Zero means there is no OpenGL. A window is then refused rather than given pixels that could
    // not be shown.
    const int largest = LargestPicture();
    if (largest == 0) {
        Report("CreateWindowExA: no OpenGL to show windows with");
        return false;
    }
    if (window->clientWidth > largest || window->clientHeight > largest) {
        Report("CreateWindowExA: a window of %d x %d is larger than the display can show (%d)",
                     window->clientWidth, window->clientHeight, largest);
        return false;
    }
    // A top-level window's picture is held by the window system too, front and back.
    const size_t pixels = static_cast<size_t>(window->clientWidth) * window->clientHeight;
    const bool topLevel = !(window->style & WS_CHILD);
    if ((topLevel && !window->drawable.Hold(2 * 4 * uint64_t(pixels))) ||
        !TryAssign(&window->pixels, pixels, 0xFF000000u)) {
        Report("CreateWindowExA: no memory for a window of %d x %d", window->clientWidth,
                     window->clientHeight);
        return false;
    }
    return true;
}

// Marking destroying first makes a DestroyWindow call on this window from inside its messages
// return FALSE. The parent gets WM_DESTROY before its children and WM_NCDESTROY after all of them.
// No record is removed here.
void DestroyTree(Window* window) {
    window->destroying = true;
    window->visible = false;
    window->procedure(window->handle, WM_DESTROY, 0, 0);
    // The list is copied because the procedures called here may change the live children vector.
    std::vector<HWND> children = window->children;
    for (HWND child : children)
        if (Window* record = FindWindowRecord(child)) DestroyTree(record);
    window->procedure(window->handle, WM_NCDESTROY, 0, 0);
}

}  // namespace

Window* FindWindowRecord(HWND window) {
    // A null or unknown handle finds nothing and gives nullptr.
    auto found = Windows().find(reinterpret_cast<uintptr_t>(window));
    return found == Windows().end() ? nullptr : found->second.get();
}

Window* TopLevelOf(Window* window) {
    while (window && window->parent) window = FindWindowRecord(window->parent);
    return window;
}

Window* WindowOfSdlWindow(uint32_t sdlWindowId) {
    // A linear scan. Only top-level windows hold an SDL window, so only they can match.
    for (auto& entry : Windows()) {
        Window* window = entry.second.get();
        if (window->sdlWindow && SDL_GetWindowID(window->sdlWindow) == sdlWindowId) return window;
    }
    return nullptr;
}

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> result;
    // The map is ordered by handle value, and handles only grow, so the list comes out in creation
    // order.
    for (auto& entry : Windows())
        if (!entry.second->parent) result.push_back(entry.second->handle);
    return result;
}

// The point is in the window's client coordinates. Children are tried last first, so the topmost
// one wins, and a hidden child hides its whole subtree. Each step shifts the point into the
// child's client coordinates. For example, a frameless child at outer {10,20,110,120} turns
// (15,30) into (5,10). A point on a child's frame gives negative local values. Both out-pointers
// must be non-null.
Window* WindowAtPoint(Window* window, int x, int y, int* localX, int* localY) {
    for (auto child = window->children.rbegin(); child != window->children.rend(); ++child) {
        Window* record = FindWindowRecord(*child);
        if (!record || !record->visible) continue;
        const RECT& r = record->outer;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return WindowAtPoint(record, x - r.left - record->clientLeft, y - r.top - record->clientTop,
                                 localX, localY);
    }
    *localX = x;
    *localY = y;
    return window;
}

// A linear scan over all window records for one whose class is this one.
bool ClassHasWindows(const WindowClass* windowClass) {
    for (auto& entry : Windows())
        if (entry.second->windowClass == windowClass) return true;
    return false;
}

}  // namespace standin

using namespace standin;

HWND WINAPI GetDesktopWindow(void) { return kDesktopWindow; }

BOOL WINAPI IsWindow(HWND window) { return FindWindowRecord(window) != nullptr; }

HWND WINAPI GetParent(HWND window) {
    Window* record = FindWindowRecord(window);
    // Null both for a top-level window and for an unknown handle.
    return record ? record->parent : nullptr;
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU, HINSTANCE instance,
                            LPVOID param) {
    // The class is looked up under the caller's instance first, then again with a null instance.
    WindowClass* windowClass = FindWindowClass(className, instance);
    if (!windowClass) windowClass = FindWindowClass(className, nullptr);
    if (!windowClass) {
        Report("CreateWindowExA: no window class \"%s\"",
                     reinterpret_cast<uintptr_t>(className) < 0x10000 ? "(atom)" : className);
        return nullptr;
    }
    Window* parentRecord = FindWindowRecord(parent);
    bool child = (style & WS_CHILD) != 0;
    // A child needs a live parent. Without one, creation fails before anything is allocated or
    // reported.
    if (child && !parentRecord) return nullptr;  // as the platform, without a word
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (x == CW_USEDEFAULT) x = 0, y = 0;
    if (width == CW_USEDEFAULT) width = 640, height = 480;

    // Without exceptions a failed allocation yields null. On every later early return, the
    // unique_ptr frees the record before it is ever registered.
    std::unique_ptr<Window> window(new (std::nothrow) Window);
    if (!window) return nullptr;
    window->handle = NewHandle();
    window->windowClass = windowClass;
    window->procedure = windowClass->procedure;
    window->title = windowName ? windowName : "";
    window->style = style;
    // Only a child keeps its parent. A top-level window created with a parent handle is recorded
    // without one.
    window->parent = child ? parent : nullptr;
    window->outer = {x, y, x + width, y + height};
    if (HasFrame(style)) {
        window->clientLeft = kFrameBorder;
        window->clientTop = kFrameBorder + kCaptionHeight;
    }
    // For example, a framed 640 x 480 window has a client width of 640 - 2 x 4 = 632. Its frame
    // height is 24 + 4 = 28, giving a client height of 452. A size smaller than the frame gives 0,
    // not a negative size.
    window->clientWidth = width - 2 * window->clientLeft > 0 ? width - 2 * window->clientLeft : 0;
    int frameHeight = window->clientTop + window->clientLeft;
    window->clientHeight = height - frameHeight > 0 ? height - frameHeight : 0;
    if (!AllocatePixels(window.get())) return nullptr;
    if (!child && !OpenSdlWindow(window.get())) return nullptr;

    // The raw pointer stays valid after the move, because the Window object itself does not move.
    Window* record = window.get();
    HWND handle = record->handle;
    // The record is registered before the create messages, so the window procedure can already
    // find it by its handle.
    Windows()[reinterpret_cast<uintptr_t>(handle)] = std::move(window);
    // Appended last, the new child is on top of its siblings.
    if (child) parentRecord->children.push_back(handle);
    SendCreateMessages(record, className, windowName, instance, param, exStyle);
    // The window may have been destroyed by its own create messages. The caller then gets null.
    if (!FindWindowRecord(handle)) return nullptr;
    if (style & WS_VISIBLE) {
        // The flag is reset in case the create messages already showed the window. ShowWindow then
        // sees a change, sends WM_SHOWWINDOW and activates the window.
        record->visible = false;
        ShowWindow(handle, SW_SHOW);
    }
    return handle;
}

BOOL WINAPI DestroyWindow(HWND window) {
    Window* record = FindWindowRecord(window);
    // Unknown windows, and windows whose destruction is already under way, give FALSE.
    if (!record || record->destroying) return FALSE;
    ForgetFocus(record);
    // The top-level window is found while the parent links still exist.
    Window* topLevel = TopLevelOf(record);
    DestroyTree(record);

    // The whole tree has had its messages; now the records go, children first.
    std::vector<HWND> order;
    // Collects the subtree with each parent ahead of its children. The records are all still
    // present, since DestroyTree removes none.
    std::vector<HWND> pending = {window};
    while (!pending.empty()) {
        HWND next = pending.back();
        pending.pop_back();
        order.push_back(next);
        if (Window* r = FindWindowRecord(next))
            pending.insert(pending.end(), r->children.begin(), r->children.end());
    }
    // Unlinks the window from its parent's child list, so the parent does not keep a handle with
    // no record.
    if (Window* parent = FindWindowRecord(record->parent)) {
        auto& siblings = parent->children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (*it == window) {
                siblings.erase(it);
                break;
            }
    }
    // Erasing in reverse order frees children before their parents. Closing the SDL window first
    // releases its composition while the record still exists.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* r = FindWindowRecord(*it);
        if (!r) continue;
        CloseSdlWindow(r);
        Windows().erase(reinterpret_cast<uintptr_t>(*it));
    }
    // Only after destroying a child is the surviving top-level tree composited again. When the
    // top-level window itself went, nothing of its tree is left to show.
    if (topLevel != record && FindWindowRecord(topLevel ? topLevel->handle : nullptr)) Recomposite(topLevel);
    return TRUE;
}

BOOL WINAPI ShowWindow(HWND window, int showCommand) {
    Window* record = FindWindowRecord(window);
    if (!record) return FALSE;
    // The return value is the visibility before the call.
    BOOL wasVisible = record->visible ? TRUE : FALSE;
    // Only SW_HIDE and SW_MINIMIZE hide the window; every other command shows it.
    bool show = showCommand != SW_HIDE && showCommand != SW_MINIMIZE;
    if (show != record->visible) {
        // WM_SHOWWINDOW is sent only on a change. The procedure may destroy the window, in which
        // case nothing more is done.
        record->procedure(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!(record = FindWindowRecord(window))) return wasVisible;
    }
    record->visible = show;
    // The WS_VISIBLE style bit is kept in step with the visible flag.
    if (show) record->style |= WS_VISIBLE;
    else record->style &= ~static_cast<DWORD>(WS_VISIBLE);
    if (record->sdlWindow) {
        if (show) SDL_ShowWindow(record->sdlWindow);
        else SDL_HideWindow(record->sdlWindow);
    }
    // A shown top-level window is activated, unless it was shown with a command that asks for no
    // activation. Showing an already visible window activates it again.
    bool activate = show && !record->parent && showCommand != SW_SHOWNA &&
                    showCommand != SW_SHOWNOACTIVATE && showCommand != SW_SHOWMINNOACTIVE;
    if (activate) ActivateWindow(record);
    if (!show && !record->parent) DeactivateWindow(record);
    // The window is looked up again because activation may have run code that destroyed it.
    if ((record = FindWindowRecord(window))) Recomposite(TopLevelOf(record));
    return wasVisible;
}

BOOL WINAPI UpdateWindow(HWND window) {
    Window* record = FindWindowRecord(window);
    if (!record) return FALSE;
    // The whole top-level tree is uploaded again, not just this window.
    Recomposite(TopLevelOf(record));
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
    Window* record = FindWindowRecord(window);
    if (!record || !rect) return FALSE;
    *rect = record->outer;
    // A child's rectangle is given in screen coordinates, as a top-level window's is.
    for (Window* parent = FindWindowRecord(record->parent); parent; parent = FindWindowRecord(parent->parent)) {
        int dx = parent->outer.left + parent->clientLeft, dy = parent->outer.top + parent->clientTop;
        rect->left += dx, rect->right += dx, rect->top += dy, rect->bottom += dy;
    }
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
    Window* record = FindWindowRecord(window);
    if (!record || !rect) return FALSE;
    *rect = {0, 0, record->clientWidth, record->clientHeight};
    return TRUE;
}
