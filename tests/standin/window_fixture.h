// Stand-in tests on windows: a window class of the test's own and a main window
// of it, both gone again after the test.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>
#include <windows.h>
#include "window/window_system.h"

namespace windowtest {

inline LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

class WindowFixture : public ::testing::Test {
protected:
    // Registers the test's window class; TearDown unregisters it.
    void RegisterTestClass(const char* name, WNDPROC proc, HINSTANCE instance = nullptr, UINT style = 0) {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = style;
        windowClass.lpfnWndProc = proc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = name;
        className_ = name;
        instance_ = instance;
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
    }
    // Registers a plain class and makes a top-level window of it at the screen's corner.
    void MakeMainWindow(const char* className, const char* title, int width, int height) {
        ASSERT_NO_FATAL_FAILURE(RegisterTestClass(className, PlainProc));
        main = CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr,
                               nullptr, nullptr);
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override {
        if (IsWindow(main)) DestroyWindow(main);
        DrainQueue();
        if (className_) UnregisterClassA(className_, instance_);
    }
    static void DrainQueue() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }

    // Shows the main window and takes the messages until the X server's own focus
    // event for it has come and gone: without a window manager SDL gives the shown
    // window the input focus, and the server tells of it a while later. A focus
    // event a test makes up must come after that one, or the late real one would
    // activate the window again. False when the focus never comes (10 s).
    bool ShowAndWaitForTheDisplaysFocus() {
        ShowWindow(main, SW_SHOWDEFAULT);
        SDL_Window* shown = standin::FindWindowRecord(main)->sdlWindow;
        for (int i = 0; i < 2000; ++i) {
            DrainQueue();
            if (SDL_GetKeyboardFocus() == shown) {
                DrainQueue();
                return true;
            }
            SDL_Delay(5);
        }
        return false;
    }

    HWND main = nullptr;

private:
    const char* className_ = nullptr;
    HINSTANCE instance_ = nullptr;
};

}  // namespace windowtest
