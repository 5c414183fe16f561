// The DirectInput keyboard: creation, foreground acquisition, loss of the
// foreground, and the key codes of the device state.
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <set>
#include <windows.h>
#include <dinput.h>
#include "dinput/keyboard_device.h"
#include "dinput/testing.h"
#include "standin/window_fixture.h"
#include "window/window_system.h"

namespace {

// Each test gets a main window from WindowFixture, a version 0x0500 input system and one keyboard
// device with the keyboard data format and a non-exclusive foreground level; the tests below start
// from that device not yet acquired.
class Keyboard : public windowtest::WindowFixture {
protected:
    // The window is made first because SetCooperativeLevel needs `main`, and the data format is
    // set here because a device without one cannot be acquired (see
    // ReadsNeedTheWholeStateAndAFormat); any failed assertion stops SetUp early, leaving later
    // pointers null.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MakeMainWindow("KeyboardTest", "Keyboard", 200, 200));
        ASSERT_EQ(DirectInputCreateA(nullptr, 0x0500, &input, nullptr), DI_OK);
        ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &device, nullptr), DI_OK);
        ASSERT_EQ(device->SetDataFormat(&c_dfDIKeyboard), DI_OK);
        ASSERT_EQ(device->SetCooperativeLevel(main, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    }
    // The null checks cover a SetUp that stopped early; the device is released before the input
    // system that made it, and the window fixture is torn down last.
    void TearDown() override {
        if (device) device->Release();
        if (input) input->Release();
        WindowFixture::TearDown();
    }
    // Pushes a focus-lost window event for the SDL window behind `main`, found through its window
    // record, then drains the queue so the window system has handled the event before the test
    // reads the device.
    void LoseFocus() {
        SDL_Event lost = {};
        lost.type = SDL_WINDOWEVENT;
        lost.window.type = SDL_WINDOWEVENT;
        lost.window.windowID = SDL_GetWindowID(standin::FindWindowRecord(main)->sdlWindow);
        lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&lost);
        DrainQueue();
    }

    LPDIRECTINPUT input = nullptr;
    LPDIRECTINPUTDEVICE device = nullptr;
};

// A foreground device can only be acquired while its window has the focus: before ShowWindow,
// Acquire answers DIERR_OTHERAPPHASPRIO and reads answer DIERR_NOTACQUIRED, and once the window is
// shown, both succeed.
TEST_F(Keyboard, AcquireIsRefusedWhileTheWindowLacksTheFocus) {
    EXPECT_EQ(device->Acquire(), DIERR_OTHERAPPHASPRIO);
    BYTE state[256];
    EXPECT_EQ(device->GetDeviceState(sizeof state, state), DIERR_NOTACQUIRED);
    ShowWindow(main, SW_SHOWDEFAULT);
    EXPECT_EQ(device->Acquire(), DI_OK);
    EXPECT_EQ(device->GetDeviceState(sizeof state, state), DI_OK);
}

// After the focus is lost, the first read reports DIERR_INPUTLOST once and later reads
// DIERR_NOTACQUIRED; Unacquire then answers S_FALSE because the device is no longer acquired.
TEST_F(Keyboard, LosingTheFocusUnacquiresForTheRestOfTheRun) {
    ASSERT_TRUE(ShowAndWaitForTheDisplaysFocus());
    ASSERT_EQ(device->Acquire(), DI_OK);
    LoseFocus();
    BYTE state[256];
    EXPECT_EQ(device->GetDeviceState(sizeof state, state), DIERR_INPUTLOST);
    EXPECT_EQ(device->GetDeviceState(sizeof state, state), DIERR_NOTACQUIRED);
    SetFocus(main);  // back in the foreground, but nothing acquires the device again
    EXPECT_EQ(GetForegroundWindow(), main);
    EXPECT_EQ(device->GetDeviceState(sizeof state, state), DIERR_NOTACQUIRED);
    EXPECT_EQ(device->Unacquire(), S_FALSE);
}

TEST_F(Keyboard, ReadsNeedTheWholeStateAndAFormat) {
    ShowWindow(main, SW_SHOWDEFAULT);
    ASSERT_EQ(device->Acquire(), DI_OK);
    BYTE state[256];
    // A buffer smaller than the 256-byte keyboard state, or no buffer at all, is refused before
    // anything is read.
    EXPECT_EQ(device->GetDeviceState(16, state), DIERR_INVALIDPARAM);
    EXPECT_EQ(device->GetDeviceState(256, nullptr), DIERR_INVALIDPARAM);
    LPDIRECTINPUTDEVICE unformatted = nullptr;
    ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &unformatted, nullptr), DI_OK);
    EXPECT_EQ(unformatted->Acquire(), DIERR_INVALIDPARAM);
    unformatted->Release();
}

TEST_F(Keyboard, CooperativeLevelsMustBeOneOfEachPair) {
    LPDIRECTINPUTDEVICE other = nullptr;
    ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &other, nullptr), DI_OK);
    // The flags must hold exactly one of EXCLUSIVE and NONEXCLUSIVE and one of FOREGROUND and
    // BACKGROUND; a null window is refused with FOREGROUND but accepted with BACKGROUND.
    EXPECT_EQ(other->SetCooperativeLevel(main, DISCL_NONEXCLUSIVE), DIERR_INVALIDPARAM);
    EXPECT_EQ(other->SetCooperativeLevel(main, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
              DIERR_INVALIDPARAM);
    EXPECT_EQ(other->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DIERR_INVALIDPARAM);
    EXPECT_EQ(other->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
    other->Release();
}

// What each call of the game's answers on an acquired device and after it is let go,
// as DirectInput documents it: a second Acquire has no effect (S_FALSE), the format
// and the cooperative level cannot change while acquired, a read fills all 256 bytes
// (no key is down on the test display) and nothing beyond them.
TEST_F(Keyboard, CallsOnAnAcquiredDeviceAnswerAsDocumented) {
    // The window must hold the focus, or the first step's Acquire would answer
    // DIERR_OTHERAPPHASPRIO.
    ASSERT_TRUE(ShowAndWaitForTheDisplaysFocus());
    // The 257th byte is a sentinel: `read` fills all 257 bytes with 0x55 before each call, so any
    // byte the device writes shows up, including one past the 256 it was asked for.
    BYTE state[257];
    auto read = [&] {
        std::memset(state, 0x55, sizeof state);
        return device->GetDeviceState(256, state);
    };
    struct Step {
        const char* call;
        std::function<HRESULT()> make;
        HRESULT expected;
    };
    // The steps run in order and each expects the state the earlier ones left: "Acquire again"
    // gives S_FALSE only because the first Acquire succeeded, the format and level are refused
    // only while acquired, and the last read is refused only after Unacquire.
    const Step steps[] = {
        {"Acquire", [&] { return device->Acquire(); }, DI_OK},
        {"Acquire again", [&] { return device->Acquire(); }, S_FALSE},
        {"SetDataFormat", [&] { return device->SetDataFormat(&c_dfDIKeyboard); }, DIERR_ACQUIRED},
        {"SetCooperativeLevel", [&] { return device->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND); },
         DIERR_ACQUIRED},
        {"GetDeviceState", read, DI_OK},
        {"Unacquire", [&] { return device->Unacquire(); }, DI_OK},
        {"GetDeviceState unacquired", read, DIERR_NOTACQUIRED},
        {"exclusive background keyboard",
         [&] { return device->SetCooperativeLevel(main, DISCL_EXCLUSIVE | DISCL_BACKGROUND); }, DIERR_UNSUPPORTED},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(step.make(), step.expected) << step.call;
        // steps[4] is the acquired read; the buffer is checked straight after it, before the
        // unacquired read at steps[6] fills it with 0x55 again.
        if (&step == &steps[4]) {
            for (int code = 0; code < 256; ++code) ASSERT_EQ(state[code], 0) << "code " << code;
            EXPECT_EQ(state[256], 0x55) << "nothing written beyond the 256 bytes";
        }
    }
}

// The input system's answers to the game's calls and to wrong ones: nothing is
// made for a wrong call, and the output slot is cleared.
TEST(InputSystem, CallsAnswerAsDocumented) {
    // Non-null pointers that are never dereferenced: kOuter makes a call ask for aggregation, and
    // kStale pre-fills the output so the test can see that a refused call writes nullptr over it.
    IUnknown* const kOuter = reinterpret_cast<IUnknown*>(0x10);
    LPDIRECTINPUT const kStale = reinterpret_cast<LPDIRECTINPUT>(0x20);
    struct Create {
        const char* call;
        DWORD version;
        LPUNKNOWN outer;
        HRESULT expected;
    } creates[] = {
        {"version 5", 0x0500, nullptr, DI_OK},
        {"version 3", 0x0300, nullptr, DI_OK},
        {"version 7", 0x0700, nullptr, DI_OK},
        {"a prerelease version", 0x0200, nullptr, DIERR_BETADIRECTINPUTVERSION},
        {"aggregation", 0x0500, kOuter, DIERR_NOAGGREGATION},
    };
    for (const Create& c : creates) {
        LPDIRECTINPUT input = kStale;
        EXPECT_EQ(DirectInputCreateA(nullptr, c.version, &input, c.outer), c.expected) << c.call;
        // A successful create must replace the stale value with a real input system, which is
        // released at once; a refused one must leave nullptr.
        if (c.expected == DI_OK) {
            ASSERT_NE(input, nullptr);
            ASSERT_NE(input, kStale);
            input->Release();
        } else {
            EXPECT_EQ(input, nullptr) << c.call;
        }
    }
    LPDIRECTINPUT input = nullptr;
    ASSERT_EQ(DirectInputCreateA(nullptr, 0x0500, &input, nullptr), DI_OK);
    LPDIRECTINPUTDEVICE const kStaleDevice = reinterpret_cast<LPDIRECTINPUTDEVICE>(0x30);
    LPDIRECTINPUTDEVICE device = kStaleDevice;
    // With no output slot the call is refused outright; with aggregation asked for, the slot that
    // held kStaleDevice must come back null.
    EXPECT_EQ(input->CreateDevice(GUID_SysKeyboard, nullptr, nullptr), DIERR_INVALIDPARAM);
    EXPECT_EQ(input->CreateDevice(GUID_SysKeyboard, &device, kOuter), DIERR_NOAGGREGATION);
    EXPECT_EQ(device, nullptr);
    // The slot is made stale again so the mouse check proves this call, and not the one before it,
    // clears it; only the keyboard is registered as a device.
    device = kStaleDevice;
    EXPECT_EQ(input->CreateDevice(GUID_SysMouse, &device, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(device, nullptr);
    input->Release();
}

// FillKeyboardState turns an SDL key state into the 256-byte DirectInput state; pre-filling with
// 0x55 shows that every byte is written, 0x80 under the held key's code and 0 everywhere else.
TEST(KeyboardState, HeldKeysSetBitSevenOfTheirKeyCode) {
    struct Case {
        SDL_Scancode scancode;
        BYTE keyCode;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, DIK_A},           {SDL_SCANCODE_Z, DIK_Z},         {SDL_SCANCODE_D, 0x20},
        {SDL_SCANCODE_SPACE, DIK_SPACE},   {SDL_SCANCODE_1, DIK_1},         {SDL_SCANCODE_0, DIK_0},
        {SDL_SCANCODE_LEFT, DIK_LEFT},     {SDL_SCANCODE_UP, DIK_UP},       {SDL_SCANCODE_RIGHT, DIK_RIGHT},
        {SDL_SCANCODE_DOWN, DIK_DOWN},     {SDL_SCANCODE_ESCAPE, DIK_ESCAPE}, {SDL_SCANCODE_RETURN, DIK_RETURN},
        {SDL_SCANCODE_LSHIFT, DIK_LSHIFT}, {SDL_SCANCODE_RSHIFT, DIK_RSHIFT}, {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
        {SDL_SCANCODE_RCTRL, DIK_RCONTROL}, {SDL_SCANCODE_LALT, DIK_LMENU},  {SDL_SCANCODE_RALT, DIK_RMENU},
        {SDL_SCANCODE_F1, DIK_F1},         {SDL_SCANCODE_F10, DIK_F10},     {SDL_SCANCODE_F12, DIK_F12},
        {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
    };
    for (const Case& c : cases) {
        unsigned char sdlState[SDL_NUM_SCANCODES] = {};
        sdlState[c.scancode] = 1;
        BYTE state[256];
        std::memset(state, 0x55, sizeof state);
        standin::FillKeyboardState(sdlState, SDL_NUM_SCANCODES, state);
        for (int code = 0; code < 256; ++code)
            EXPECT_EQ(state[code], code == c.keyCode ? 0x80 : 0) << "scancode " << c.scancode << ", code " << code;
    }
}

// Every key a player can bind (the space bar, A to Z, the four arrows) and Escape,
// under DirectInput's documented key code: held alone, only its byte reads 0x80;
// let go while every other key is held, only its byte reads 0.
TEST(KeyboardState, EveryBindableKeyReadsUnderItsDocumentedCode) {
    struct Case {
        const char* key;
        SDL_Scancode scancode;
        int keyCode;
    };
    const Case cases[] = {
        {"space", SDL_SCANCODE_SPACE, 0x39}, {"A", SDL_SCANCODE_A, 0x1E}, {"B", SDL_SCANCODE_B, 0x30},
        {"C", SDL_SCANCODE_C, 0x2E},         {"D", SDL_SCANCODE_D, 0x20}, {"E", SDL_SCANCODE_E, 0x12},
        {"F", SDL_SCANCODE_F, 0x21},         {"G", SDL_SCANCODE_G, 0x22}, {"H", SDL_SCANCODE_H, 0x23},
        {"I", SDL_SCANCODE_I, 0x17},         {"J", SDL_SCANCODE_J, 0x24}, {"K", SDL_SCANCODE_K, 0x25},
        {"L", SDL_SCANCODE_L, 0x26},         {"M", SDL_SCANCODE_M, 0x32}, {"N", SDL_SCANCODE_N, 0x31},
        {"O", SDL_SCANCODE_O, 0x18},         {"P", SDL_SCANCODE_P, 0x19}, {"Q", SDL_SCANCODE_Q, 0x10},
        {"R", SDL_SCANCODE_R, 0x13},         {"S", SDL_SCANCODE_S, 0x1F}, {"T", SDL_SCANCODE_T, 0x14},
        {"U", SDL_SCANCODE_U, 0x16},         {"V", SDL_SCANCODE_V, 0x2F}, {"W", SDL_SCANCODE_W, 0x11},
        {"X", SDL_SCANCODE_X, 0x2D},         {"Y", SDL_SCANCODE_Y, 0x15}, {"Z", SDL_SCANCODE_Z, 0x2C},
        {"left", SDL_SCANCODE_LEFT, 0xCB},   {"up", SDL_SCANCODE_UP, 0xC8}, {"right", SDL_SCANCODE_RIGHT, 0xCD},
        {"down", SDL_SCANCODE_DOWN, 0xD0},   {"escape", SDL_SCANCODE_ESCAPE, 0x01},
    };
    // Two states per key: held alone, which must light only its own code, and released while every
    // other scancode is held, which proves no other scancode sets this key's byte.
    for (const Case& c : cases) {
        unsigned char alone[SDL_NUM_SCANCODES] = {};
        alone[c.scancode] = 1;
        unsigned char allButIt[SDL_NUM_SCANCODES];
        std::memset(allButIt, 1, sizeof allButIt);
        allButIt[c.scancode] = 0;
        BYTE pressed[256], released[256];
        standin::FillKeyboardState(alone, SDL_NUM_SCANCODES, pressed);
        standin::FillKeyboardState(allButIt, SDL_NUM_SCANCODES, released);
        // ASSERT stops at the first wrong byte, so a bad mapping reports one failure instead of
        // 256.
        for (int code = 0; code < 256; ++code)
            ASSERT_EQ(pressed[code], code == c.keyCode ? 0x80 : 0) << c.key << " held, code " << code;
        EXPECT_EQ(released[c.keyCode], 0) << c.key << " let go while every other key is held";
    }
}

TEST(KeyboardState, EveryLetterHasItsOwnKeyCode) {
    std::set<int> codes;
    // KeyCodeOfScancode must give each letter a nonzero code, and the set's 26 entries show no two
    // letters share one.
    for (int scancode = SDL_SCANCODE_A; scancode <= SDL_SCANCODE_Z; ++scancode) {
        BYTE code = standin::KeyCodeOfScancode(scancode);
        EXPECT_NE(code, 0);
        codes.insert(code);
    }
    EXPECT_EQ(codes.size(), 26u);
}

// HookedCreate writes this dummy pointer and answers E_FAIL, so the test can see
// DirectInputCreateA hand back both the hook's result and its output unchanged.
LPDIRECTINPUT g_Hooked = reinterpret_cast<LPDIRECTINPUT>(0x1234);
HRESULT HookedCreate(HINSTANCE, DWORD, LPDIRECTINPUT* inputSystem, LPUNKNOWN) {
    *inputSystem = g_Hooked;
    return E_FAIL;
}

TEST(InputSystem, CreateChecksItsArgumentsAndCanBeHookedByTests) {
    LPDIRECTINPUT input = nullptr;
    // A version above the supported ones is refused, and the output slot is left null.
    EXPECT_EQ(DirectInputCreateA(nullptr, 0x0800, &input, nullptr), DIERR_OLDDIRECTINPUTVERSION);
    EXPECT_EQ(input, nullptr);
    EXPECT_EQ(DirectInputCreateA(nullptr, 0x0500, nullptr, nullptr), DIERR_INVALIDPARAM);
    // While the hook is installed, DirectInputCreateA answers with the hook's result; clearing it
    // with nullptr brings back the real creation used below.
    standin::testing::SetDirectInputCreateHook(HookedCreate);
    EXPECT_EQ(DirectInputCreateA(nullptr, 0x0500, &input, nullptr), E_FAIL);
    EXPECT_EQ(input, g_Hooked);
    standin::testing::SetDirectInputCreateHook(nullptr);
    ASSERT_EQ(DirectInputCreateA(nullptr, 0x0500, &input, nullptr), DI_OK);
    LPDIRECTINPUTDEVICE device = nullptr;
    EXPECT_EQ(input->CreateDevice(GUID_SysMouse, &device, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(device, nullptr);
    // Release answering 0 shows this was the input system's only reference.
    EXPECT_EQ(input->Release(), 0u);
}

}  // namespace
