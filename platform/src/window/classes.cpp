// Window classes: registered by name, names compared without regard to case.
#include <strings.h>
#include <cstdio>
#include "window/window_system.h"
#include "com/report.h"

LRESULT CALLBACK EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace standin {
namespace {

// The registry is filled on first use with the built-in EDIT class at atom 0xC000. Unregistering
// never removes a built-in class, so this runs only once.
std::vector<std::unique_ptr<WindowClass>>& Classes() {
    static std::vector<std::unique_ptr<WindowClass>> classes;
    if (classes.empty()) {
        auto edit = std::make_unique<WindowClass>();
        edit->name = "EDIT";
        edit->atom = 0xC000;
        edit->procedure = EditWindowProc;
        edit->builtIn = true;
        classes.push_back(std::move(edit));
    }
    return classes;
}

// Pointer values below 0x10000 are atoms passed in place of a name, as the Win32 API allows.
bool IsAtom(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

bool NameMatches(const WindowClass& windowClass, LPCSTR name) {
    // An atom matches on its low 16 bits and a string without regard to case.
    if (IsAtom(name)) return windowClass.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    return strcasecmp(windowClass.name.c_str(), name) == 0;
}

}  // namespace

WindowClass* FindWindowClass(LPCSTR name, HINSTANCE instance) {
    if (!name) return nullptr;
    for (auto& windowClass : Classes()) {
        if (!NameMatches(*windowClass, name)) continue;
        // A built-in class matches for any instance, and a null instance matches a class of any
        // instance.
        if (windowClass->builtIn || !instance || windowClass->instance == instance) return windowClass.get();
    }
    return nullptr;
}

}  // namespace standin

using namespace standin;

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* record) {
    // A class must have a nonempty string name. An atom cannot name a new class.
    if (!record || record->cbSize != sizeof(WNDCLASSEXA) || !record->lpfnWndProc ||
        !record->lpszClassName || IsAtom(record->lpszClassName) || !record->lpszClassName[0]) {
        Report("RegisterClassExA: invalid window class record");
        return 0;
    }
    // With a null hInstance, a class of the same name under any instance counts as a duplicate.
    if (FindWindowClass(record->lpszClassName, record->hInstance)) {
        Report("RegisterClassExA: class \"%s\" already exists", record->lpszClassName);
        return 0;
    }
    // Atoms are handed out in sequence and never reused after a class is unregistered.
    static ATOM nextAtom = 0xC001;
    auto windowClass = std::make_unique<WindowClass>();
    windowClass->name = record->lpszClassName;
    windowClass->atom = nextAtom++;
    windowClass->style = record->style;
    windowClass->procedure = record->lpfnWndProc;
    windowClass->instance = record->hInstance;
    windowClass->icon = record->hIcon;
    windowClass->smallIcon = record->hIconSm;
    ATOM atom = windowClass->atom;
    Classes().push_back(std::move(windowClass));
    return atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    auto& classes = Classes();
    for (size_t i = 0; i < classes.size(); ++i) {
        WindowClass* windowClass = classes[i].get();
        if (windowClass->builtIn || !NameMatches(*windowClass, className)) continue;
        if (instance && windowClass->instance != instance) continue;
        // A class that still has windows stays registered, and the call fails.
        if (ClassHasWindows(windowClass)) return FALSE;
        classes.erase(classes.begin() + i);
        return TRUE;
    }
    return FALSE;
}
