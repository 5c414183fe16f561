// Start-up in the game's data folder with recording devices, sound and input:
// what is made in which order, where a failure stops it, and a whole run that
// ends through the teardown.
#include <algorithm>
#include <cctype>
#include <ostream>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>
#include "app/frame_clock.h"
#include "app/keyboard.h"
#include "app/models.h"
#include "app/params.h"
#include "app/quads.h"
#include "app/sound.h"
#include "app/startup.h"
#include "app/view_device.h"
#include "counter/testing.h"
#include "d3d9/testing.h"
#include "dinput/testing.h"
#include "dsound/testing.h"
#include "fakes/fake_sound.h"
#include "fakes/recording_device.h"
#include "game/game.h"
#include "game/records.h"
#include "startup_input_fakes.h"
#include "fakes/data_folder.h"

namespace fs = std::filesystem;

namespace {

std::deque<fakes::RecordingDirect3D*> g_Direct3Ds;
int g_Direct3DsMade;
fakes::FakeSoundSystem* g_SoundFake;
fakes::FakeInputSystem* g_InputFake;
int g_PollsBeforeClosing;

IDirect3D9* HandOutDirect3D(UINT) {
    g_Direct3DsMade++;
    if (g_Direct3Ds.empty()) return nullptr;
    fakes::RecordingDirect3D* next = g_Direct3Ds.front();
    g_Direct3Ds.pop_front();
    return next;
}

bool g_NoSoundDevice;
bool g_NoInputSystem;
bool g_NoCounterFrequency;

HRESULT HandOutSound(const GUID*, LPDIRECTSOUND* system, LPUNKNOWN) {
    if (g_NoSoundDevice) return DSERR_NODRIVER;
    *system = g_SoundFake;
    return 0;
}

HRESULT HandOutInput(HINSTANCE, DWORD version, LPDIRECTINPUT* input, LPUNKNOWN) {
    if (version != 0x0500 || g_NoInputSystem) return E_FAIL;
    *input = g_InputFake;
    return 0;
}

BOOL CounterFrequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = g_NoCounterFrequency ? 0 : 10000000;
    return g_NoCounterFrequency ? FALSE : TRUE;
}

// A counter that moves on by more than a frame's interval at every reading:
// every frame of either view is let through.
LONGLONG g_CounterNow;
BOOL CounterPastEveryFrame(LARGE_INTEGER* count) {
    g_CounterNow += 30000;
    count->QuadPart = g_CounterNow;
    return TRUE;
}

// A keyboard that closes the main window after a number of polls, noting first
// where the windows are. A start-up that does not stop where it should ends this
// way instead of running on.
class ClosingKeyboard : public fakes::FakeKeyboard {
public:
    HRESULT GetDeviceState(DWORD size, LPVOID state) override {
        HRESULT result = FakeKeyboard::GetDeviceState(size, state);
        if (--g_PollsBeforeClosing == 0) {
            HWND top = (HWND)view1->Find("CreateDevice")->pointers[0];
            HWND bottom = (HWND)view2->Find("CreateDevice")->pointers[0];
            topParent = GetParent(top);
            bottomParent = GetParent(bottom);
            GetWindowRect(cooperativeWindow, &mainRect);
            GetWindowRect(top, &topRect);
            GetWindowRect(bottom, &bottomRect);
            // With no window to close (no display), the loop is ended all the same,
            // and the test fails on what the teardown should have done.
            if (!DestroyWindow(cooperativeWindow)) PostQuitMessage(0);
        }
        return result;
    }
    fakes::RecordingDirect3D* view1 = nullptr;
    fakes::RecordingDirect3D* view2 = nullptr;
    HWND topParent = nullptr;
    HWND bottomParent = nullptr;
    RECT mainRect{}, topRect{}, bottomRect{};
};

class StartupTest : public testing::Test {
public:
    void SetUp() override {
        fs::path data = DataFolder();
        ASSERT_TRUE(fs::exists(data / "param.qvd")) << "no data folder at " << data;
        char name[] = "/tmp/startup_test_XXXXXX";
        ASSERT_TRUE(mkdtemp(name));
        folder = name;
        for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
            fs::copy(entry.path(), folder / entry.path().filename());
        }
        previous = fs::current_path();
        fs::current_path(folder);

        fakes::SharedLog().clear();
        g_Direct3Ds = {&direct3d1, &direct3d2};
        g_Direct3DsMade = 0;
        g_SoundFake = &soundSystem;
        soundSystem.log = &fakes::SharedLog();
        g_InputFake = &input;
        closing.view1 = &direct3d1;
        closing.view2 = &direct3d2;
        input.handOut = &closing;
        g_PollsBeforeClosing = 3;
        g_NoSoundDevice = g_NoInputSystem = g_NoCounterFrequency = false;
        standin::testing::SetDirect3DCreateHook(HandOutDirect3D);
        standin::testing::SetPerformanceFrequencyHook(CounterFrequency);
        standin::testing::SetDirectSoundCreateHook(HandOutSound);
        standin::testing::SetDirectInputCreateHook(HandOutInput);
        ClearSlots();
    }

    void TearDown() override {
        if (folder.empty()) return;
        standin::testing::SetDirect3DCreateHook(nullptr);
        standin::testing::SetDirectSoundCreateHook(nullptr);
        standin::testing::SetDirectInputCreateHook(nullptr);
        standin::testing::SetPerformanceFrequencyHook(nullptr);
        standin::testing::SetPerformanceCounterHook(nullptr);
        if (!tornDown) {
            // A start-up that ended early leaves its windows and objects: the
            // main window's destruction runs the teardown.
            const fakes::Call* create = direct3d1.Find("CreateDevice");
            HWND main = create ? GetParent((HWND)create->pointers[0]) : nullptr;
            if (main && IsWindow(main)) {
                DestroyWindow(main);
            } else {
                ReleaseResources();
            }
        }
        UnregisterClassA("Vellomandry", nullptr);
        for (ModelRecord* model : g_Models) delete model;
        delete g_FrameClock;
        delete g_Projection;
        ClearSlots();
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    static void ClearSlots() {
        g_View1Direct3D = g_View2Direct3D = nullptr;
        g_View1Device = g_View2Device = nullptr;
        g_SoundSystem = nullptr;
        for (auto& sound : g_Sounds) sound = nullptr;
        for (auto& texture : g_View1Textures) texture = nullptr;
        for (auto& texture : g_View2Textures) texture = nullptr;
        for (auto& quad : g_View1Quads) quad = nullptr;
        for (auto& quad : g_View2Quads) quad = nullptr;
        for (auto& model : g_Models) model = nullptr;
        g_FrameClock = nullptr;
        g_Projection = nullptr;
        g_InputSystem = nullptr;
        g_KeyboardDevice = nullptr;
    }

    int Run() {
        static char commandLine[] = "";
        int result = WinMain(nullptr, nullptr, commandLine, SW_SHOWDEFAULT);
        tornDown = result == 0;
        return result;
    }

    fs::path folder;
    fs::path previous;
    bool tornDown = false;
    fakes::RecordingDirect3D direct3d1{"Direct3D1"};
    fakes::RecordingDirect3D direct3d2{"Direct3D2"};
    fakes::FakeSoundSystem soundSystem;
    fakes::FakeInputSystem input;
    // Every start-up that gets as far as the loop ends after three polls.
    ClosingKeyboard closing;
};

std::vector<std::string> Only(const std::string& prefix) {
    std::vector<std::string> kept;
    for (const std::string& entry : fakes::SharedLog()) {
        if (entry.compare(0, prefix.size(), prefix) == 0) kept.push_back(entry);
    }
    return kept;
}

// How far start-up got: what it made, counted in the slots it fills.
struct Progress {
    int direct3ds;       // Direct3D objects asked for
    int sounds;          // g_Sounds filled
    int effectTextures;  // g_View1Textures and g_View2Textures filled
    int quads;           // g_View1Quads and g_View2Quads filled
    bool clock;
    int models;          // g_Models filled
    bool keyboardAsked;  // the input system was asked for the keyboard
    bool musicPlays;

    bool operator==(const Progress& o) const {
        return direct3ds == o.direct3ds && sounds == o.sounds && effectTextures == o.effectTextures &&
               quads == o.quads && clock == o.clock && models == o.models && keyboardAsked == o.keyboardAsked &&
               musicPlays == o.musicPlays;
    }
};

std::ostream& operator<<(std::ostream& out, const Progress& p) {
    return out << "{Direct3D " << p.direct3ds << ", sounds " << p.sounds << ", textures " << p.effectTextures
               << ", quads " << p.quads << ", clock " << p.clock << ", models " << p.models << ", keyboard "
               << p.keyboardAsked << ", music " << p.musicPlays << "}";
}

template <class Slot, size_t n>
int Filled(Slot* const (&slots)[n]) {
    return int(std::count_if(std::begin(slots), std::end(slots), [](Slot* slot) { return slot != nullptr; }));
}

struct FailureCase {
    const char* name;
    void (*fail)(StartupTest&);
    Progress reached;
};

class StartupFailure : public StartupTest, public testing::WithParamInterface<FailureCase> {
protected:
    Progress Reached() {
        bool music = g_Sounds[1] && !soundSystem.buffers.empty() &&
                     std::count(soundSystem.buffers[1]->calls.begin(), soundSystem.buffers[1]->calls.end(),
                                "Play(0,0,1)") > 0;
        return Progress{g_Direct3DsMade,
                        Filled(g_Sounds),
                        Filled(g_View1Textures) + Filled(g_View2Textures),
                        Filled(g_View1Quads) + Filled(g_View2Quads),
                        g_FrameClock != nullptr,
                        Filled(g_Models),
                        !Only("Input.CreateDevice").empty(),
                        music};
    }
};

// Each failure ends start-up with -1 at once: nothing after it is made. Textures
// and meshes go by name, both devices' copies of one before the next name.
const FailureCase kFailures[] = {
    {"no parameter file", [](StartupTest&) { fs::remove("param.qvd"); },
     {0, 0, 0, 0, false, 0, false, false}},
    {"first device refused", [](StartupTest& t) { t.direct3d1.acceptedFormats = {D3DFMT_X1R5G5B5}; },
     {1, 0, 0, 0, false, 0, false, false}},
    {"second device refused", [](StartupTest& t) { t.direct3d2.acceptedFormats = {D3DFMT_X1R5G5B5}; },
     {2, 0, 0, 0, false, 0, false, false}},
    {"no sound device", [](StartupTest&) { g_NoSoundDevice = true; },
     {2, 0, 0, 0, false, 0, false, false}},
    {"sound system's cooperative level refused",
     [](StartupTest& t) { t.soundSystem.cooperativeResult = DSERR_INVALIDPARAM; },
     {2, 0, 0, 0, false, 0, false, false}},
    {"impact sound missing", [](StartupTest&) { fs::remove("impact.wav"); },
     {2, 2, 0, 0, false, 0, false, false}},
    {"last sound missing", [](StartupTest&) { fs::remove("elec.wav"); },
     {2, 5, 0, 0, false, 0, false, false}},
    {"second lightning frame missing", [](StartupTest&) { fs::remove("eclairs2.bmp"); },
     {2, 6, 4, 0, false, 0, false, false}},
    {"view 2's first quad refused", [](StartupTest& t) { t.direct3d2.Device().Fail("CreateVertexBuffer"); },
     {2, 6, 10, 1, false, 0, false, false}},
    {"view 1's glow quad cannot be locked",
     [](StartupTest& t) { t.direct3d1.Device().bufferResults["Lock"] = E_FAIL; },
     {2, 6, 10, 1, false, 0, false, false}},
    {"no counter frequency", [](StartupTest&) { g_NoCounterFrequency = true; },
     {2, 6, 10, 4, false, 0, false, false}},
    {"missile mesh missing", [](StartupTest&) { fs::remove("missile.x"); },
     {2, 6, 10, 4, true, 6, false, false}},
    {"heart mesh missing", [](StartupTest&) { fs::remove("coeur.x"); },
     {2, 6, 10, 4, true, 8, false, false}},
    // Each mesh holds its device: the fourth mesh on view 1 is the missile, and
    // the file goes before view 2's copy is read.
    {"view 2's missile mesh unreadable",
     [](StartupTest& t) {
         t.direct3d1.Device().afterCall = [&t](const fakes::Call& call) {
             if (call.name == "AddRef" && t.direct3d1.Device().Count("AddRef") == 4) fs::remove("missile.x");
         };
     },
     {2, 6, 10, 4, true, 7, false, false}},
    {"no input system", [](StartupTest&) { g_NoInputSystem = true; },
     {2, 6, 10, 4, true, 10, false, false}},
    {"no keyboard device", [](StartupTest& t) { t.input.createResult = E_FAIL; },
     {2, 6, 10, 4, true, 10, true, false}},
    {"keyboard's cooperative level refused",
     [](StartupTest& t) { t.closing.cooperativeResult = DIERR_INVALIDPARAM; },
     {2, 6, 10, 4, true, 10, true, false}},
};

TEST_P(StartupFailure, EndsWithMinusOneAndMakesNothingAfter) {
    GetParam().fail(*this);
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(Reached(), GetParam().reached);
    EXPECT_TRUE(Only("Keyboard.Acquire").empty());
}

INSTANTIATE_TEST_SUITE_P(WhereItStops, StartupFailure, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; c++)
                                 if (std::isalnum((unsigned char)*c)) name += *c;
                             return name;
                         });

// The first device's slot holds it when the second is refused: nothing is let go.
TEST_F(StartupTest, RefusedSecondDeviceLeavesTheFirstInItsSlot) {
    direct3d2.acceptedFormats = {D3DFMT_X1R5G5B5};
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(g_View1Device, &direct3d1.Device());
    EXPECT_EQ(direct3d1.Device().references, 1u);
}

// A whole run shows its windows and takes the display's messages: it needs the display.
using StartupOnTheDisplay = StartupTest;

TEST_F(StartupOnTheDisplay, WholeRunEndsThroughTheTeardown) {
    ClosingKeyboard& keyboard = closing;
    EXPECT_EQ(Run(), 0);

    // Both devices, the same view size, view 1 on the top window.
    const fakes::Call* create1 = direct3d1.Find("CreateDevice");
    const fakes::Call* create2 = direct3d2.Find("CreateDevice");
    ASSERT_TRUE(create1 && create2);
    EXPECT_EQ(create1->present.BackBufferWidth, g_ViewWidth);
    EXPECT_EQ(create2->present.BackBufferHeight, g_ViewHeight);
    HWND top = (HWND)create1->pointers[0];
    HWND bottom = (HWND)create2->pointers[0];
    EXPECT_NE(top, bottom);

    // Five textures and two quads on each device, in slot order.
    for (fakes::RecordingDevice* device : {&direct3d1.Device(), &direct3d2.Device()}) {
        EXPECT_GE(device->textures.size(), 5u);
        auto quads = device->All("CreateVertexBuffer");
        ASSERT_EQ(quads.size(), 2u);
        const QuadVertex* glow = reinterpret_cast<const QuadVertex*>(device->vertexBuffers[0]->bytes.data());
        const QuadVertex* lightning = reinterpret_cast<const QuadVertex*>(device->vertexBuffers[1]->bytes.data());
        EXPECT_EQ(glow[3].x, 10.0f);
        EXPECT_EQ(glow[3].y, 10.0f);
        EXPECT_EQ(lightning[3].x, 50.0f);
        EXPECT_EQ(lightning[3].y, 50.0f);
    }
    EXPECT_EQ(g_View1Quads[1], direct3d1.Device().vertexBuffers[1].get());

    // The glow constants and the projection.
    EXPECT_FLOAT_EQ(g_GlowRadius, 18.317478f);
    EXPECT_FLOAT_EQ(g_GlowAngle, -1.1608866f);
    ASSERT_TRUE(g_Projection);
    EXPECT_FLOAT_EQ(g_Projection->_22, 2.4142134f);
    EXPECT_FLOAT_EQ(g_Projection->_11, 2.4142134f * float(g_ViewHeight) / float(g_ViewWidth));
    EXPECT_FLOAT_EQ(g_Projection->_33, 1.2f);  // near 50, far 300
    EXPECT_FLOAT_EQ(g_Projection->_43, -60.0f);

    // Keyboard: the keyboard's data format, then non-exclusive and foreground on
    // the main window; acquired once, then polled.
    const std::vector<std::string> keyboardCalls = Only("Keyboard.");
    ASSERT_GE(keyboardCalls.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(keyboardCalls.begin(), keyboardCalls.begin() + 4),
              (std::vector<std::string>{"Keyboard.SetDataFormat", "Keyboard.SetCooperativeLevel", "Keyboard.Acquire",
                                        "Keyboard.GetDeviceState"}));
    EXPECT_EQ(keyboard.dataFormat, &c_dfDIKeyboard);
    EXPECT_EQ(keyboard.cooperativeFlags, DWORD(DISCL_NONEXCLUSIVE | DISCL_FOREGROUND));
    EXPECT_EQ(keyboard.topParent, keyboard.cooperativeWindow);
    EXPECT_EQ(keyboard.bottomParent, keyboard.cooperativeWindow);

    // The main window W x 2H at (100, 100); the views W x H, the bottom one at row H + 1.
    const LONG w = LONG(g_ViewWidth), h = LONG(g_ViewHeight);
    EXPECT_EQ(keyboard.mainRect.left, 100);
    EXPECT_EQ(keyboard.mainRect.top, 100);
    EXPECT_EQ(keyboard.mainRect.right - keyboard.mainRect.left, w);
    EXPECT_EQ(keyboard.mainRect.bottom - keyboard.mainRect.top, 2 * h);
    EXPECT_EQ(keyboard.topRect.right - keyboard.topRect.left, w);
    EXPECT_EQ(keyboard.topRect.bottom - keyboard.topRect.top, h);
    EXPECT_EQ(keyboard.bottomRect.top - keyboard.topRect.top, h + 1);
    EXPECT_EQ(keyboard.bottomRect.left, keyboard.topRect.left);
    EXPECT_EQ(Only("Keyboard.Acquire").size(), 1u);

    // The music loops, and the teardown released the sounds.
    const std::vector<std::string>& musicCalls = soundSystem.buffers[1]->calls;
    auto rewind = std::find(musicCalls.begin(), musicCalls.end(), "SetCurrentPosition(0)");
    ASSERT_NE(rewind, musicCalls.end());
    ASSERT_NE(rewind + 1, musicCalls.end());
    EXPECT_EQ(*(rewind + 1), "Play(0,0,1)");
    EXPECT_EQ(soundSystem.buffers[1]->references, 0u);

    // Three polls ran, the last one closing the window; then the teardown in its
    // order, and the class was unregistered: it can be registered again.
    EXPECT_EQ(Only("Keyboard.GetDeviceState").size(), 3u);
    std::vector<std::string> released;
    for (const std::string& entry : fakes::SharedLog()) {
        if (entry.size() > 8 && (entry.compare(entry.size() - 8, 8, ".Release") == 0 ||
                                 entry.compare(entry.size() - 10, 10, ".Unacquire") == 0) &&
            entry.compare(0, 7, "Texture") != 0) {
            released.push_back(entry);
        }
    }
    // Each mesh holds its device; releasing the ten meshes in slot order (view 1's
    // copy first) lets go of the two devices in turn.
    std::vector<std::string> expected = fakes::TeardownReleases("sound", "system");
    for (int j = 0; j < 5; j++) {
        expected.push_back("Direct3D1.Device.Release");
        expected.push_back("Direct3D2.Device.Release");
    }
    EXPECT_EQ(released, expected);
    WNDCLASSEXA probe = {};
    probe.cbSize = sizeof(probe);
    probe.lpfnWndProc = DefWindowProcA;
    probe.lpszClassName = "Vellomandry";
    EXPECT_NE(RegisterClassExA(&probe), 0) << "the class is still registered";
    EXPECT_EQ(direct3d1.Device().references, 0u);
    EXPECT_EQ(direct3d2.references, 0u);
    EXPECT_FALSE(IsWindow(keyboard.cooperativeWindow));
    EXPECT_FALSE(IsWindow(top));
}

// Start-up gives both players their camera: from the eye at (0, 0, -70) towards
// (0, -0.707, 0.707) with +Y up. A player with no thrust zoom keeps it, so the
// first frame of each view sets it as its view transform. The game-over counter
// starts at 0, so that frame draws the hearts first, the first one at (10, -5, 20).
TEST_F(StartupTest, TheFirstFramesLookFromTheStartingEye) {
    g_CounterNow = 20000000;
    standin::testing::SetPerformanceCounterHook(CounterPastEveryFrame);
    EXPECT_EQ(Run(), 0);
    const float expected[4][4] = {{1, 0, 0, 0},
                                  {0, 0.99995001f, -0.0099985102f, 0},
                                  {0, 0.0099985102f, 0.99995001f, 0},
                                  {0, 0.69989571f, 69.996501f, 1}};
    auto firstTransform = [](const fakes::RecordingDevice& device, D3DTRANSFORMSTATETYPE state) {
        for (const fakes::Call& call : device.calls)
            if (call.name == "SetTransform" && call.numbers[0] == state) return &call;
        return static_cast<const fakes::Call*>(nullptr);
    };
    for (fakes::RecordingDevice* device : {&direct3d1.Device(), &direct3d2.Device()}) {
        const fakes::Call* view = firstTransform(*device, D3DTS_VIEW);
        ASSERT_TRUE(view) << "no frame was drawn";
        for (int row = 0; row < 4; row++)
            for (int column = 0; column < 4; column++)
                EXPECT_NEAR(view->matrix.m[row][column], expected[row][column], 1e-5) << row + 1 << column + 1;
        const fakes::Call* world = firstTransform(*device, D3DTS_WORLD);
        ASSERT_TRUE(world);
        EXPECT_EQ(world->matrix._41, 10.0f);
        EXPECT_EQ(world->matrix._42, -5.0f);
        EXPECT_EQ(world->matrix._43, 20.0f);
    }
}

}  // namespace
