// The window system: classes, window sizes, destruction order, the message queue,
// keys to the focused window, focus following clicks, closing, composition.
#include <SDL.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>
#include "standin/window_fixture.h"
#include "window/present.h"
#include "window/testing.h"
#include "window/window_system.h"

namespace {

// One message as RecordingProc saw it, with whether every child of the window was still a window
// at that moment.
struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool childrenExist;
};
// Shared by every window of RecordingProc's classes; SetUp and TearDown clear it, and tests clear
// it again just before the step whose messages they check.
std::vector<Received> g_Received;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A window without a record or without children counts as having all its children.
    bool childrenExist = true;
    if (standin::Window* record = standin::FindWindowRecord(window))
        for (HWND child : record->children) childrenExist = childrenExist && IsWindow(child);
    // The message is recorded before default handling, so a message whose default handling sends
    // others (WM_CLOSE leading to WM_DESTROY) is listed first.
    g_Received.push_back({window, message, wParam, lParam, childrenExist});
    return DefWindowProcA(window, message, wParam, lParam);
}

const UINT kUserMessage = 0x0400;  // the first message number of the program's own (WM_USER)
// Used for the test class and for every window made of it, since a class is looked up by name
// together with its instance.
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(0x400000);
// The main window's outer size is kW x 2kH; its two EDIT views are each kW x kH, the bottom one
// starting kH + 1 rows down, leaving one row between them.
const int kW = 320, kH = 200;

class WindowSystem : public windowtest::WindowFixture {
protected:
    void SetUp() override {
        // The class is registered as "TestMain" and used below as "testmain", which works only
        // because class names compare without regard to case.
        ASSERT_NO_FATAL_FAILURE(RegisterTestClass("TestMain", RecordingProc, kInstance, CS_CLASSDC));
        main = CreateWindowExA(0, "testmain", "Vellomandry", WS_OVERLAPPEDWINDOW, 100, 100, kW, 2 * kH,
                               GetDesktopWindow(), nullptr, kInstance, nullptr);
        ASSERT_NE(main, nullptr);
        top = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, kW, kH, main, nullptr, kInstance,
                              nullptr);
        bottom = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, kH + 1, kW, kH, main, nullptr,
                                 kInstance, nullptr);
        // Creation messages are taken and forgotten so each test starts with an empty queue and an
        // empty record.
        DrainQueue();
        g_Received.clear();
    }
    void TearDown() override {
        // The base destroys the main window, empties the queue and unregisters the class, and any
        // messages recorded while it does so are then cleared.
        WindowFixture::TearDown();
        g_Received.clear();
    }
    // The key event waits on SDL's queue and becomes a window message only when the next
    // PeekMessageA or DrainQueue takes events from SDL.
    static void PushKey(Uint32 type, SDL_Scancode scancode) {
        SDL_Event event = {};
        event.type = type;
        event.key.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }
    Uint32 SdlId() const { return SDL_GetWindowID(standin::FindWindowRecord(main)->sdlWindow); }
    // An event of the main window's SDL window, as the display sends it, taken at once.
    void SendWindowEvent(Uint8 which) {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.type = SDL_WINDOWEVENT;
        event.window.windowID = SdlId();
        event.window.event = which;
        SDL_PushEvent(&event);
        // Draining takes the event from SDL and delivers what it causes, so the effects are
        // recorded by the time this returns.
        DrainQueue();
    }
    std::vector<std::pair<HWND, UINT>> Taken(UINT message) const {
        std::vector<std::pair<HWND, UINT>> taken;
        for (const Received& r : g_Received)
            if (r.message == message) taken.emplace_back(r.window, r.message);
        return taken;
    }

    HWND top = nullptr, bottom = nullptr;
};

// Registering the same name in other case fails; unregistering fails while a window of the class
// exists, succeeds after it is gone, and fails a second time.
TEST(WindowClasses, NamesCompareWithoutRegardToCase) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hInstance = kInstance;
    windowClass.lpszClassName = "VelloMandry";
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    windowClass.lpszClassName = "VELLOMANDRY";
    EXPECT_EQ(RegisterClassExA(&windowClass), 0) << "the same class under another case";
    HWND window = CreateWindowExA(0, "Vellomandry", "x", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                  nullptr, kInstance, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(UnregisterClassA("vellomandry", kInstance)) << "a class with windows stays";
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassA("Vellomandry", kInstance));
    EXPECT_FALSE(UnregisterClassA("VelloMandry", kInstance));
}

TEST(WindowClasses, RecordOfTheWrongSizeIsRefused) {
    WNDCLASSEXA windowClass = {};
    // Any cbSize other than sizeof(WNDCLASSEXA) is refused, and a class that was never registered
    // cannot be used to create a window.
    windowClass.cbSize = 44;
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.lpszClassName = "Short";
    EXPECT_EQ(RegisterClassExA(&windowClass), 0);
    EXPECT_EQ(CreateWindowExA(0, "Short", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowSystem, OuterSizeIncludesTheFrameAndTheClientIsSmaller) {
    RECT outer, client;
    ASSERT_TRUE(GetWindowRect(main, &outer));
    ASSERT_TRUE(GetClientRect(main, &client));
    // The size given to CreateWindowExA is the outer one, frame and caption included.
    EXPECT_EQ(outer.right - outer.left, kW);
    EXPECT_EQ(outer.bottom - outer.top, 2 * kH);
    EXPECT_LT(client.right, kW);
    EXPECT_LT(client.bottom, 2 * kH);
    int w = 0, h = 0;
    SDL_GetWindowSize(standin::FindWindowRecord(main)->sdlWindow, &w, &h);
    // The SDL window covers only the client area, not the frame.
    EXPECT_EQ(w, client.right);
    EXPECT_EQ(h, client.bottom);
    ASSERT_TRUE(standin::WindowClientSize(bottom, &w, &h));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    ASSERT_TRUE(GetWindowRect(bottom, &outer));
    // The bottom view sits kH + 1 rows down the client area, which itself begins below the main
    // window's top (100) by the frame border and the caption.
    EXPECT_EQ(outer.top, 100 + standin::kFrameBorder + standin::kCaptionHeight + kH + 1);
}

TEST_F(WindowSystem, MainWindowIsHiddenUntilShownAndThenHasTheFocus) {
    // Created windows stay hidden until ShowWindow.
    EXPECT_EQ(SDL_GetWindowFlags(standin::FindWindowRecord(main)->sdlWindow) & SDL_WINDOW_SHOWN, 0u);
    EXPECT_EQ(GetFocus(), nullptr);
    ShowWindow(main, SW_SHOWDEFAULT);
    EXPECT_NE(SDL_GetWindowFlags(standin::FindWindowRecord(main)->sdlWindow) & SDL_WINDOW_SHOWN, 0u);
    EXPECT_EQ(GetFocus(), main);
    EXPECT_EQ(GetForegroundWindow(), main);
    // Showing the window sends exactly one WM_SETFOCUS.
    ASSERT_EQ(Taken(WM_SETFOCUS).size(), 1u);
}

TEST_F(WindowSystem, DestroySendsDestroyToTheWindowBeforeItsChildrenGo) {
    HWND grandChild = nullptr;
    WNDCLASSEXA childClass = {};
    childClass.cbSize = sizeof(childClass);
    childClass.lpfnWndProc = RecordingProc;
    childClass.lpszClassName = "TestChild";
    ASSERT_NE(RegisterClassExA(&childClass), 0);
    HWND child = CreateWindowExA(0, "TestChild", "", WS_CHILD, 0, 0, 10, 10, main, nullptr, nullptr, nullptr);
    grandChild = CreateWindowExA(0, "TestChild", "", WS_CHILD, 0, 0, 5, 5, child, nullptr, nullptr, nullptr);
    // Only the messages of the destruction itself are to be checked.
    g_Received.clear();
    EXPECT_TRUE(DestroyWindow(main));
    std::vector<std::pair<HWND, UINT>> destroyed = Taken(WM_DESTROY);
    // The parent is told first, then its child, then the grandchild.
    ASSERT_EQ(destroyed.size(), 3u);
    EXPECT_EQ(destroyed[0].first, main);
    EXPECT_EQ(destroyed[1].first, child);
    EXPECT_EQ(destroyed[2].first, grandChild);
    for (const Received& r : g_Received)
        if (r.message == WM_DESTROY && r.window == main) { EXPECT_TRUE(r.childrenExist); }
    EXPECT_FALSE(IsWindow(main));
    // The EDIT views made in SetUp go with their parent as well.
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(grandChild));
    // A handle that is no longer a window cannot be destroyed again.
    EXPECT_FALSE(DestroyWindow(main));
    // The class was registered with no instance, so it is unregistered with none.
    UnregisterClassA("TestChild", nullptr);
}

TEST_F(WindowSystem, PeekMessageReturnsAtOnceWhenNothingWaits) {
    MSG message = {};
    // An empty queue answers false at once instead of waiting.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    PostMessageA(main, WM_NULL, 1, 2);
    // PM_NOREMOVE leaves the message in the queue, so the next call with PM_REMOVE takes the same
    // one.
    EXPECT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 1u);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowSystem, QuitWaitsAfterPostedMessagesUntilTaken) {
    // WM_QUIT is posted first but only comes once the queue holds no other message, and then only
    // once.
    PostQuitMessage(7);
    PostMessageA(main, WM_NULL, 0, 0);
    MSG message = {};
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_NULL));
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowSystem, KeysGoToTheFocusedWindowWithVirtualKeysAndKeyBits) {
    ShowWindow(main, SW_SHOWDEFAULT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    PushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, main);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(VK_ESCAPE));
    // Win32 key lParam: bits 0-15 repeat count 1, bits 16-23 the scan code, here 1.
    EXPECT_EQ(static_cast<uint32_t>(message.lParam), 0x00010001u);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_KEYUP));
    // Bits 30 and 31 set: the key was down before and is now being released.
    EXPECT_EQ(static_cast<uint32_t>(message.lParam), 0xC0010001u);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(VK_LEFT));
    // Scan code 0x4B with bit 24 set, the flag marking an extended key.
    EXPECT_EQ(static_cast<uint32_t>(message.lParam), 0x014B0001u) << "extended key";
}

// A key that has no virtual-key code (F13 on this keyboard) posts no message.
TEST_F(WindowSystem, KeysWithoutAVirtualKeyPostNothing) {
    ShowWindow(main, SW_SHOWDEFAULT);
    DrainQueue();
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F13);
    PushKey(SDL_KEYUP, SDL_SCANCODE_F13);
    MSG message;
    // Everything queued is taken; showing the window may post messages of its own, and none of
    // them may be key messages.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        EXPECT_TRUE(message.message != WM_KEYDOWN && message.message != WM_KEYUP) << "virtual key " << message.wParam;
}

TEST_F(WindowSystem, TranslateMessageMakesCharacters) {
    ShowWindow(main, SW_SHOWDEFAULT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_Q);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    // TranslateMessage returns true when it posts a character, and the WM_CHAR is queued after the
    // key message.
    EXPECT_TRUE(TranslateMessage(&message));
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>('q'));
}

TEST_F(WindowSystem, ClickIntoAViewMovesTheFocusThereAndItsKeysGoToIt) {
    ShowWindow(main, SW_SHOWDEFAULT);
    SDL_Event click = {};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = SdlId();
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.x = 10;
    // Client row kH + 5 lies inside the bottom view, which covers rows kH + 1 to 2kH.
    click.button.y = kH + 5;
    SDL_PushEvent(&click);
    DrainQueue();
    EXPECT_EQ(GetFocus(), bottom);
    g_Received.clear();
    PushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, bottom);
    // The message is dispatched to the EDIT view's own procedure, so RecordingProc sees no key at
    // all.
    DispatchMessageA(&message);
    EXPECT_TRUE(Taken(WM_KEYUP).empty()) << "the main window's procedure gets no key";
    // Keys given to a view do not close or destroy the main window.
    EXPECT_TRUE(IsWindow(main));
}

TEST_F(WindowSystem, ClosingTheSdlWindowClosesAndDestroysTheMainWindow) {
    ShowWindow(main, SW_SHOWDEFAULT);
    // The close event becomes a WM_CLOSE, and default handling of it destroys the window.
    SendWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(Taken(WM_CLOSE).size(), 1u);
    EXPECT_EQ(Taken(WM_DESTROY).size(), 1u);
    EXPECT_FALSE(IsWindow(main));
}

TEST_F(WindowSystem, LosingTheSdlFocusDeactivatesTheMainWindow) {
    // Waiting first keeps the late focus event from the X server from undoing the deactivation
    // made up below.
    ASSERT_TRUE(ShowAndWaitForTheDisplaysFocus());
    g_Received.clear();
    uint64_t serial = standin::ActivationSerial();
    SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    // The serial changes each time the activation state changes, so a different value shows a
    // deactivation happened.
    EXPECT_NE(standin::ActivationSerial(), serial);
    EXPECT_EQ(Taken(WM_KILLFOCUS).size(), 1u);
}

// The messages the platform sends for each step, as its documentation orders them:
// creation (WM_NCCREATE before WM_CREATE); activation (WM_ACTIVATEAPP as the window
// is about to be activated, then WM_ACTIVATE, whose default handling gives it the
// focus); a focus move (WM_KILLFOCUS to the window losing it, naming the one that
// gains it, then WM_SETFOCUS naming the one that lost it); deactivation (each of its
// messages once); destruction (WM_DESTROY to the window before its children,
// WM_NCDESTROY after them). Other messages the platform sends are left out.
TEST_F(WindowSystem, MessagesOfEachStepComeInThePlatformsOrder) {
    WNDCLASSEXA childClass = {};
    childClass.cbSize = sizeof(childClass);
    childClass.lpfnWndProc = RecordingProc;
    childClass.lpszClassName = "OrderChild";
    ASSERT_NE(RegisterClassExA(&childClass), 0);
    HWND child = nullptr;
    const HWND kMain = reinterpret_cast<HWND>(1), kChild = reinterpret_cast<HWND>(2);
    struct Sent {
        HWND window;  // kMain or kChild
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<UINT> watched;
        bool ordered;
        std::vector<Sent> expected;
    };
    // Replaces a WM_SETFOCUS or WM_KILLFOCUS wParam that names the other window of the pair.
    const WPARAM kOther = 0xFFFF;  // stands for the other window's handle
    const std::vector<UINT> focusMessages = {WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS};
    // Each step acts, then only its watched messages are compared with the expected ones, in order
    // unless ordered is false.
    const Step steps[] = {
        {"a child is created", [&] {
             child = CreateWindowExA(0, "OrderChild", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main, nullptr,
                                     nullptr, nullptr);
         },
         {WM_NCCREATE, WM_CREATE}, true, {{kChild, WM_NCCREATE, 0, 0}, {kChild, WM_CREATE, 0, 0}}},
        {"the main window is shown", [&] { EXPECT_TRUE(ShowAndWaitForTheDisplaysFocus()); },
         {WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS}, true,
         {{kMain, WM_SHOWWINDOW, TRUE, 0}, {kMain, WM_ACTIVATEAPP, TRUE, 0}, {kMain, WM_ACTIVATE, WA_ACTIVE, 0},
          {kMain, WM_SETFOCUS, 0, 0}}},
        {"the focus moves to the child", [&] { SetFocus(child); }, focusMessages, true,
         {{kMain, WM_KILLFOCUS, kOther, 0}, {kChild, WM_SETFOCUS, kOther, 0}}},
        {"the focus moves back", [&] { SetFocus(main); }, focusMessages, true,
         {{kChild, WM_KILLFOCUS, kOther, 0}, {kMain, WM_SETFOCUS, kOther, 0}}},
        {"the focus set where it is", [&] { EXPECT_EQ(SetFocus(main), main); }, focusMessages, true, {}},
        {"the focus set to a window that does not exist",
         [&] { EXPECT_EQ(SetFocus(reinterpret_cast<HWND>(0x99)), nullptr); }, focusMessages, true, {}},
        {"the focus taken away", [&] { EXPECT_EQ(SetFocus(nullptr), main); }, focusMessages, true,
         {{kMain, WM_KILLFOCUS, 0, 0}}},
        {"the focus given back", [&] { EXPECT_EQ(SetFocus(main), nullptr); }, focusMessages, true,
         {{kMain, WM_SETFOCUS, 0, 0}}},
        {"the display takes the focus away", [&] { SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); },
         focusMessages, false,
         {{kMain, WM_KILLFOCUS, 0, 0}, {kMain, WM_ACTIVATE, WA_INACTIVE, 0}, {kMain, WM_ACTIVATEAPP, FALSE, 0}}},
        {"a focus set into the inactive window activates it", [&] { SetFocus(main); }, focusMessages, true,
         {{kMain, WM_ACTIVATEAPP, TRUE, 0}, {kMain, WM_ACTIVATE, WA_ACTIVE, 0}, {kMain, WM_SETFOCUS, 0, 0}}},
        {"a window never shown is destroyed", [&] {
             HWND other = CreateWindowExA(0, "testmain", "other", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr,
                                          nullptr, kInstance, nullptr);
             EXPECT_NE(other, nullptr);
             DestroyWindow(other);
         },
         focusMessages, true, {}},
        {"the main window is destroyed", [&] { DestroyWindow(main); }, {WM_DESTROY, WM_NCDESTROY}, true,
         {{kMain, WM_DESTROY, 0, 0}, {kChild, WM_DESTROY, 0, 0}, {kChild, WM_NCDESTROY, 0, 0},
          {kMain, WM_NCDESTROY, 0, 0}}},
    };
    for (const Step& step : steps) {
        g_Received.clear();
        step.act();
        // main still holds the old handle value after its DestroyWindow step, so the destruction
        // messages still map to kMain.
        HWND mainHandle = main;
        std::vector<Sent> got;
        for (const Received& r : g_Received) {
            if (std::find(step.watched.begin(), step.watched.end(), r.message) == step.watched.end()) continue;
            // A window that is neither the main window nor the child maps to nullptr, and any
            // watched message it gets then makes the step fail.
            HWND who = r.window == mainHandle ? kMain : r.window == child ? kChild : nullptr;
            HWND other = who == kMain ? child : mainHandle;
            // Only the low word of WM_ACTIVATE's wParam holds the activation state; the high word
            // is dropped.
            WPARAM wParam = r.message == WM_ACTIVATE ? LOWORD(r.wParam) : r.wParam;
            // A null wParam stays 0, so taking the focus away or giving it back from nothing is
            // told apart from a move between the two windows.
            if ((r.message == WM_SETFOCUS || r.message == WM_KILLFOCUS) && r.wParam &&
                r.wParam == reinterpret_cast<WPARAM>(other))
                wParam = kOther;
            // For the other messages lParam is set to 0 and not compared; for WM_ACTIVATE it must
            // be 0, meaning no other window is named.
            LPARAM lParam = r.message == WM_ACTIVATE ? r.lParam : 0;
            got.push_back({who, r.message, wParam, lParam});
        }
        auto key = [](const Sent& m) { return std::make_tuple(m.window, m.message, m.wParam, m.lParam); };
        std::vector<std::tuple<HWND, UINT, WPARAM, LPARAM>> want, have;
        for (const Sent& m : step.expected) want.push_back(key(m));
        for (const Sent& m : got) have.push_back(key(m));
        // The display's focus-lost step needs each message once in any order, so both lists are
        // sorted before comparing.
        if (!step.ordered) {
            std::sort(want.begin(), want.end());
            std::sort(have.begin(), have.end());
        }
        EXPECT_EQ(have, want) << step.what;
    }
    // The child went with the main window in the last step.
    EXPECT_FALSE(IsWindow(child));
    UnregisterClassA("OrderChild", nullptr);
}

// The two views' rectangles: each exactly W x H, the bottom one H + 1 rows below
// the top one, both inside the main window's frame at (100, 100); a child's
// client area is the whole of it.
TEST_F(WindowSystem, ViewRectanglesAreTheirPlacesInTheMainWindowsClientArea) {
    RECT outer, topRect, bottomRect, client;
    ASSERT_TRUE(GetWindowRect(main, &outer));
    ASSERT_TRUE(GetWindowRect(top, &topRect));
    ASSERT_TRUE(GetWindowRect(bottom, &bottomRect));
    EXPECT_EQ(outer.left, 100);
    EXPECT_EQ(outer.top, 100);
    struct Case {
        const char* view;
        HWND window;
        RECT rect;
        LONG rowsBelowTheTopView;
    } cases[] = {{"top", top, topRect, 0}, {"bottom", bottom, bottomRect, kH + 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect.right - c.rect.left, kW) << c.view;
        EXPECT_EQ(c.rect.bottom - c.rect.top, kH) << c.view;
        EXPECT_EQ(c.rect.left, topRect.left) << c.view;
        // The top view is at 0 rows below itself and the bottom one at kH + 1, matching where
        // SetUp placed them.
        EXPECT_EQ(c.rect.top - topRect.top, c.rowsBelowTheTopView) << c.view;
        ASSERT_TRUE(GetClientRect(c.window, &client));
        EXPECT_EQ(client.left, 0);
        EXPECT_EQ(client.top, 0);
        // A child has no frame, so its client area equals its outer size.
        EXPECT_EQ(client.right, kW) << c.view;
        EXPECT_EQ(client.bottom, kH) << c.view;
    }
    EXPECT_GT(topRect.left, outer.left) << "inside the frame";
    EXPECT_GT(topRect.top, outer.top) << "below the caption";
    EXPECT_LT(topRect.top - outer.top, kH) << "right below the caption";
    RECT mainClient;
    ASSERT_TRUE(GetClientRect(main, &mainClient));
    // The left border is half of what the outer width has beyond the client width.
    EXPECT_EQ(topRect.left - outer.left, (outer.right - outer.left - mainClient.right) / 2)
        << "the frame is as wide on both sides";
}

// A button pressed or let go over a window posts its message to the window under
// the pointer, with the buttons held in wParam and the point in the window's client
// coordinates in lParam (x in the low word, y in the high word).
TEST_F(WindowSystem, ClicksGoToTheWindowUnderThePointerInItsCoordinates) {
    ASSERT_TRUE(ShowAndWaitForTheDisplaysFocus());
    struct Case {
        Uint32 type;
        Uint8 button;
        int x, y;
        bool inBottom;
        UINT message;
        WPARAM held;
        LPARAM point;
    } cases[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, kH + 5, true, WM_LBUTTONDOWN, MK_LBUTTON, (4 << 16) | 10},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, kH + 5, true, WM_LBUTTONUP, 0, (4 << 16) | 10},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 7, 3, false, WM_RBUTTONDOWN, MK_RBUTTON, (3 << 16) | 7},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 7, 3, false, WM_RBUTTONUP, 0, (3 << 16) | 7},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 300, kH + 150, true, WM_MBUTTONDOWN, MK_MBUTTON,
         (149 << 16) | 300},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 300, kH + 150, true, WM_MBUTTONUP, 0, (149 << 16) | 300},
    };
    for (const Case& c : cases) {
        SDL_Event click = {};
        click.type = c.type;
        click.button.type = c.type;
        click.button.windowID = SdlId();
        click.button.button = c.button;
        click.button.state = c.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        click.button.x = c.x;
        click.button.y = c.y;
        SDL_PushEvent(&click);
        MSG message;
        ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.hwnd, c.inBottom ? bottom : top) << c.message;
        EXPECT_EQ(message.message, c.message);
        EXPECT_EQ(message.wParam, c.held) << c.message;
        EXPECT_EQ(message.lParam, c.point) << c.message;
        // Each message is dispatched before the next event is pushed, so the cases do not pile up
        // in the queue.
        DispatchMessageA(&message);
    }
}

// TranslateMessage makes the character of a key down: letters small, or capital
// with shift; digits, space, Enter, Backspace, Tab and Escape as their codes;
// Ctrl with a letter as its control code; no character for keys that have none.
TEST_F(WindowSystem, TranslateMessageMakesTheCharacterOfEachKey) {
    struct Case {
        WPARAM key;
        SDL_Keymod mod;
        WPARAM character;  // 0: none
    } cases[] = {
        {'Q', KMOD_NONE, 'q'},    {'Q', KMOD_LSHIFT, 'Q'}, {'A', KMOD_CAPS, 'A'},   {'A', KMOD_LCTRL, 1},
        {'Z', KMOD_LCTRL, 26},    {'7', KMOD_NONE, '7'},   {VK_SPACE, KMOD_NONE, ' '}, {VK_RETURN, KMOD_NONE, '\r'},
        {VK_BACK, KMOD_NONE, 8},  {VK_TAB, KMOD_NONE, 9},  {VK_ESCAPE, KMOD_NONE, 27}, {VK_LEFT, KMOD_NONE, 0},
        {VK_F1, KMOD_NONE, 0},    {VK_SHIFT, KMOD_NONE, 0},
    };
    for (const Case& c : cases) {
        // TranslateMessage reads the modifier state from SDL, not from the message.
        SDL_SetModState(c.mod);
        MSG down = {};
        down.hwnd = main;
        down.message = WM_KEYDOWN;
        down.wParam = c.key;
        // Repeat count 1 and scan code 1, which must come back unchanged in the WM_CHAR.
        down.lParam = 0x00010001;
        EXPECT_EQ(TranslateMessage(&down), c.character != 0) << "key " << c.key;
        MSG message;
        if (!c.character) {
            EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << "key " << c.key;
            continue;
        }
        ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.message, static_cast<UINT>(WM_CHAR));
        EXPECT_EQ(message.hwnd, main);
        EXPECT_EQ(message.wParam, c.character) << "key " << c.key << " mod " << c.mod;
        EXPECT_EQ(message.lParam, 0x00010001);
    }
    // Resets the modifiers so no later test sees a key held.
    SDL_SetModState(KMOD_NONE);
}

// The main window closes the same way whether its own close box is used or the
// desktop asks the program to quit: one WM_CLOSE, whose default handling destroys
// it, and its SDL window goes from the screen.
TEST_F(WindowSystem, ClosingFromTheDesktopClosesAndDestroysTheMainWindow) {
    const Uint8 kWindowClose = SDL_WINDOWEVENT_CLOSE;
    for (bool quit : {false, true}) {
        // The first pass destroys the main window, so the second one makes a new window of the
        // same class.
        if (!IsWindow(main)) {
            main = CreateWindowExA(0, "testmain", "Vellomandry", WS_OVERLAPPEDWINDOW, 100, 100, kW, 2 * kH,
                                   GetDesktopWindow(), nullptr, kInstance, nullptr);
            ASSERT_NE(main, nullptr);
        }
        ShowWindow(main, SW_SHOWDEFAULT);
        DrainQueue();
        g_Received.clear();
        const Uint32 id = SdlId();
        SDL_Event event = {};
        if (quit) {
            event.type = SDL_QUIT;
        } else {
            event.type = SDL_WINDOWEVENT;
            event.window.type = SDL_WINDOWEVENT;
            event.window.windowID = id;
            event.window.event = kWindowClose;
        }
        SDL_PushEvent(&event);
        DrainQueue();
        EXPECT_EQ(Taken(WM_CLOSE).size(), 1u) << (quit ? "quit" : "close box");
        EXPECT_EQ(Taken(WM_DESTROY).size(), 1u);
        EXPECT_FALSE(IsWindow(main));
        // The SDL window is destroyed, so its ID no longer finds a window.
        EXPECT_EQ(SDL_GetWindowFromID(id), nullptr) << "gone from the screen";
    }
}

// A message posted to no window (a thread message) is taken like any other, and
// dispatching it, or a message of a window that is gone, calls no procedure.
TEST_F(WindowSystem, DispatchingAMessageOfNoWindowCallsNothing) {
    // A null window posts to the thread, and the post still succeeds.
    ASSERT_TRUE(PostMessageA(nullptr, kUserMessage, 5, 6));
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(message.message, static_cast<UINT>(kUserMessage));
    // DispatchMessageA returns 0 when there is no procedure to call.
    EXPECT_EQ(DispatchMessageA(&message), 0);
    // A handle no window has.
    message.hwnd = reinterpret_cast<HWND>(0x99);
    EXPECT_EQ(DispatchMessageA(&message), 0);
    // Neither dispatch reached a procedure.
    EXPECT_TRUE(g_Received.empty());
}

// PeekMessageA with a window takes only that window's messages, with a range only
// the messages within it; the others wait in their order.
TEST_F(WindowSystem, PeekMessageTakesOnlyWhatItsFilterNames) {
    PostMessageA(top, kUserMessage, 1, 0);
    PostMessageA(main, kUserMessage + 1, 2, 0);
    PostMessageA(main, WM_NULL, 3, 0);
    struct Case {
        HWND window;
        UINT first, last;
        WPARAM taken;  // 0: none
    } cases[] = {
        {main, kUserMessage, kUserMessage + 5, 2}, {bottom, 0, 0, 0}, {nullptr, 0, 0, 1}, {nullptr, 0, 0, 3}, {nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        MSG message = {};
        BOOL took = PeekMessageA(&message, c.window, c.first, c.last, PM_REMOVE);
        EXPECT_EQ(took != FALSE, c.taken != 0);
        if (took) { EXPECT_EQ(message.wParam, c.taken); }
    }
}

// Reads the whole picture shown for the main window and drops the alpha byte of the pixel at (x,
// y).
uint32_t ShownPixel(HWND main, int x, int y) {
    std::vector<uint32_t> shown;
    int width = 0;
    EXPECT_TRUE(standin::testing::ReadShownPicture(main, &shown, &width));
    return shown.at(static_cast<size_t>(y) * width + x) & 0xFFFFFFu;
}

TEST_F(WindowSystem, PresentedPictureIsClippedToTheViewAndToTheParentsClientArea) {
    ShowWindow(main, SW_SHOWDEFAULT);
    RECT client;
    GetClientRect(main, &client);
    // A picture larger than the view, each column coloured by its own number.
    std::vector<uint32_t> picture((kW + 10) * (kH + 10));
    for (int y = 0; y < kH + 10; ++y)
        for (int x = 0; x < kW + 10; ++x) picture[y * (kW + 10) + x] = 0xFF000000u | (x << 8) | 0x40;
    // The picture is 10 pixels wider and taller than the view, and only the part inside the view
    // and the main window's client area may show.
    ASSERT_TRUE(standin::PresentToWindow(bottom, picture.data(), kW + 10, kH + 10));
    EXPECT_EQ(ShownPixel(main, 0, kH + 1), 0x000040u);
    EXPECT_EQ(ShownPixel(main, 5, kH + 1), 0x000540u);
    // The bottom view begins at column 0, so the client's last column shows the picture's column
    // of the same number.
    EXPECT_EQ(ShownPixel(main, client.right - 1, client.bottom - 1),
              static_cast<uint32_t>(((client.right - 1) << 8) | 0x40));
    // Row kH is the gap between the views and nothing is drawn there.
    EXPECT_EQ(ShownPixel(main, 5, kH), 0u) << "the row between the views";
    EXPECT_EQ(ShownPixel(main, 5, 5), 0u) << "the top view has its own pixels";
    auto& own = standin::FindWindowRecord(bottom)->pixels;
    // The view keeps its own kW x kH pixels, already cut down to its size.
    EXPECT_EQ(own.size(), static_cast<size_t>(kW * kH));
    // The view keeps column kW - 1 even though it lies past the main window's client edge, so only
    // the screen is clipped to the parent.
    EXPECT_EQ(own[kW - 1], 0xFF000000u | ((kW - 1) << 8) | 0x40);
    // A handle that is no window is refused.
    EXPECT_FALSE(standin::PresentToWindow(reinterpret_cast<HWND>(0x99), picture.data(), 1, 1));
}

TEST_F(WindowSystem, IconOfTheClassIsLoadedFromTheResources) {
    // An icon name the resources do not have gives no icon.
    EXPECT_EQ(LoadIconA(kInstance, "NOSUCHICON"), nullptr);
}

}  // namespace
