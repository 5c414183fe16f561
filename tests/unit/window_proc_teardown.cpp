// The main window's procedure: Escape released or the window closed runs the
// teardown in its order and posts the quit message; Escape pressed does nothing.
#include <gtest/gtest.h>
#include "app/keyboard.h"
#include "app/models.h"
#include "app/sound.h"
#include "app/startup.h"
#include "app/view_device.h"
#include "fakes/fake_mesh.h"
#include "fakes/fake_sound.h"
#include "fakes/recording_device.h"
#include "game/records.h"
#include "startup_input_fakes.h"

namespace {

// Points every global slot the teardown reads at fakes that write to the shared log, so a teardown
// can be checked entry by entry. Ten model records each hold one labelled texture and one mesh, so
// each record adds exactly two releases to the expected order.
class TeardownTest : public testing::Test {
protected:
    void SetUp() override {
        fakes::SharedLog().clear();
        g_View1Device = &direct3d1.Device();
        g_View1Direct3D = &direct3d1;
        g_View2Device = &direct3d2.Device();
        g_View2Direct3D = &direct3d2;
        g_KeyboardDevice = &input.keyboard;
        g_InputSystem = &input;
        for (int i = 0; i < SOUND_COUNT; i++) {
            // The labels "Sound0" to "Sound<n-1>" are the names the expected order uses;
            // EmptySlotsAreSkipped removes "Sound3.Release" by name, for example.
            sounds[i] = std::make_unique<fakes::FakeSoundBuffer>("Sound" + std::to_string(i), 0, &fakes::SharedLog());
            g_Sounds[i] = sounds[i].get();
        }
        soundSystem.log = &fakes::SharedLog();
        g_SoundSystem = &soundSystem;
        for (int i = 0; i < 10; i++) {
            meshTextures[i] = std::make_unique<fakes::FakeTexture>(1, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
            meshTextures[i]->label = "MeshTexture" + std::to_string(i);
            meshes[i] = std::make_unique<fakes::FakeMesh>("Mesh" + std::to_string(i));
            models[i].materialCount = 2;
            models[i].materials = new D3DMATERIAL9[2]();
            // One of the two subsets names no texture (the first on even slots,
            // the second on odd ones); the third entry lies past the mesh's two
            // subsets and is not the mesh's to release.
            models[i].textures = new LPDIRECT3DTEXTURE9[3]();
            // (i + 1) % 2 puts the texture in entry 1 when i is 0 and in entry 0 when i is 1, so
            // both positions of the null entry are covered.
            models[i].textures[(i + 1) % 2] = meshTextures[i].get();
            models[i].textures[2] = &beyondTheSubsets;
            models[i].mesh = meshes[i].get();
            g_Models[i] = &models[i];
        }
    }

    // The fakes are fixture members and are destroyed with the fixture, so every slot is set back
    // to null first. The queue is drained so that a quit message posted by the teardown does not
    // reach the next test.
    void TearDown() override {
        g_View1Device = g_View2Device = nullptr;
        g_View1Direct3D = g_View2Direct3D = nullptr;
        g_KeyboardDevice = nullptr;
        g_InputSystem = nullptr;
        for (auto& sound : g_Sounds) sound = nullptr;
        g_SoundSystem = nullptr;
        for (auto& model : g_Models) model = nullptr;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // Removes only the first waiting message, and is true only when that message is WM_QUIT with
    // exit code 0.
    static bool QuitWaiting() {
        MSG message;
        return PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) && message.message == WM_QUIT &&
               message.wParam == 0;
    }

    // Devices, keyboard, input, sounds and sound system, then each mesh record in
    // slot order: its texture, then its mesh.
    static std::vector<std::string> ExpectedTeardown() {
        // The records follow in slot order. Each record adds its one labelled texture, then its
        // mesh; the null texture entry and the third entry add nothing.
        std::vector<std::string> order = fakes::TeardownReleases("Sound", "system");
        for (int i = 0; i < 10; i++) {
            order.push_back("MeshTexture" + std::to_string(i) + ".Release");
            order.push_back("Mesh" + std::to_string(i) + ".Release");
        }
        return order;
    }

    fakes::RecordingDirect3D direct3d1{"Direct3D1"};
    fakes::RecordingDirect3D direct3d2{"Direct3D2"};
    fakes::FakeInputSystem input;
    std::unique_ptr<fakes::FakeSoundBuffer> sounds[SOUND_COUNT];
    fakes::FakeSoundSystem soundSystem;
    std::unique_ptr<fakes::FakeTexture> meshTextures[10];
    std::unique_ptr<fakes::FakeMesh> meshes[10];
    fakes::FakeTexture beyondTheSubsets{1, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED};
    ModelRecord models[10] = {};
};

TEST_F(TeardownTest, DestroyReleasesInOrderAndPostsQuit) {
    // With a null window, WM_DESTROY still runs the whole teardown and posts the quit message, so
    // this test needs no display.
    EXPECT_EQ(MainWindowProc(nullptr, WM_DESTROY, 0, 0), 0);
    EXPECT_EQ(fakes::SharedLog(), ExpectedTeardown());
    EXPECT_EQ(soundSystem.references, 0u);
    EXPECT_TRUE(QuitWaiting());
}

TEST_F(TeardownTest, EmptySlotsAreSkipped) {
    // Each null slot or array should remove only its own release and leave every other entry in
    // place. A record whose textures are null still has its mesh released. Null materials remove
    // nothing from the log.
    g_View2Device = nullptr;
    g_KeyboardDevice = nullptr;
    g_Sounds[3] = nullptr;
    g_SoundSystem = nullptr;
    delete[] models[4].textures;
    models[4].textures = nullptr;
    delete[] models[5].materials;
    models[5].materials = nullptr;
    models[6].mesh = nullptr;
    MainWindowProc(nullptr, WM_DESTROY, 0, 0);
    std::vector<std::string> expected = ExpectedTeardown();
    for (const char* gone : {"Direct3D2.Device.Release", "Keyboard.Unacquire", "Keyboard.Release",
                             "Sound3.Release", "system.Release", "MeshTexture4.Release", "Mesh6.Release"}) {
        // Each of these names occurs once in the expected order, so each erase removes exactly one
        // entry.
        expected.erase(std::find(expected.begin(), expected.end(), gone));
    }
    EXPECT_EQ(fakes::SharedLog(), expected);
}

// The window procedure on a real window of the stand-in: these need the display.
class WindowProcOnTheDisplay : public TeardownTest {
protected:
    void SetUp() override {
        TeardownTest::SetUp();
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        // A real window on this class delivers WM_DESTROY to MainWindowProc when DestroyWindow is
        // called, just as the main window does.
        windowClass.lpfnWndProc = MainWindowProc;
        windowClass.lpszClassName = "WindowProcTest";
        RegisterClassExA(&windowClass);
        window = CreateWindowExA(0, "WindowProcTest", "test", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_TRUE(window);
    }
    void TearDown() override {
        // The window is destroyed while the slots still point at the fakes, so its teardown runs
        // on them before the base TearDown clears the slots.
        if (IsWindow(window)) DestroyWindow(window);
        UnregisterClassA("WindowProcTest", nullptr);
        TeardownTest::TearDown();
    }
    HWND window = nullptr;
};

TEST_F(WindowProcOnTheDisplay, EscapePressedDoesNothing) {
    // Escape pressed, and a key other than Escape released, are both ignored: the window stays and
    // nothing is logged.
    MainWindowProc(window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    MainWindowProc(window, WM_KEYUP, 'A', 0xC01E0001);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(fakes::SharedLog().empty());
}

TEST_F(WindowProcOnTheDisplay, EscapeReleasedDestroysTheWindowThroughTheTeardown) {
    // Escape released destroys the window. The destruction runs the same teardown as a direct
    // WM_DESTROY and posts quit with code 0.
    MainWindowProc(window, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(fakes::SharedLog(), ExpectedTeardown());
    EXPECT_TRUE(QuitWaiting());
}

TEST_F(WindowProcOnTheDisplay, CloseEndsTheSameWay) {
    // WM_CLOSE leads through the window's destruction to the same teardown and quit message.
    MainWindowProc(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(fakes::SharedLog(), ExpectedTeardown());
    EXPECT_TRUE(QuitWaiting());
}

}  // namespace
