// "GAME OVER" drawn by the per-view frame into the other view's window, on the
// real window system: the loser's view only, from the frame after the counter
// reaches 300.
#include "unit/game_fixtures.h"
#include "window/window_system.h"

namespace {

using gametest::FrameRig;
using gametest::SoundSlots;

// "GAME OVER" goes into a view's window: two view windows of a real main window.
class GameOverText : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "GameOverTest";
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        main = CreateWindowExA(0, "GameOverTest", "Game over", WS_OVERLAPPEDWINDOW, 0, 0, kWidth, 2 * kHeight,
                               nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(main, nullptr);
        rig.window1 = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight, main,
                                      nullptr, nullptr, nullptr);
        rig.window2 = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, kHeight, kWidth, kHeight,
                                      main, nullptr, nullptr, nullptr);
        ASSERT_NE(rig.window1, nullptr);
        ASSERT_NE(rig.window2, nullptr);
    }
    void TearDown() override {
        if (IsWindow(main)) DestroyWindow(main);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        UnregisterClassA("GameOverTest", nullptr);
    }
    // Whether blue text stands in the window's text rectangle; the window is then blanked again.
    // Where it does, the letters stand on black: the top row of the line, above the
    // capitals, is black at the centre, and nothing in the rectangle has red or green.
    bool ShowsGameOver(HWND window) {
        standin::Window* record = standin::FindWindowRecord(window);
        auto at = [&](int x, int y) { return record->pixels[y * kWidth + x]; };
        bool blue = false, onlyBlueAndBlack = true;
        for (int y = 40; y < 160; y++)
            for (int x = 20; x < 260; x++) {
                blue = blue || at(x, y) == 0xFF0000FFu;
                onlyBlueAndBlack = onlyBlueAndBlack && (at(x, y) == 0xFFFFFFFFu || (at(x, y) & 0x00FFFF00u) == 0);
            }
        if (blue) {
            EXPECT_EQ(at(140, 40), 0xFF000000u) << "the black band behind the letters";
            EXPECT_TRUE(onlyBlueAndBlack) << "blue letters on black, nothing else";
        }
        std::fill(record->pixels.begin(), record->pixels.end(), 0xFFFFFFFFu);
        return blue;
    }

    static const int kWidth = 320, kHeight = 200;
    SoundSlots sounds;
    FrameRig rig;
    HWND main = nullptr;
};

TEST_F(GameOverText, OverTheLosersViewFromTheFrameAfterTheCounterReaches300) {
    rig.player2.energy = -0.1f;   // player 2 lost
    struct {
        const char* frame;
        int ticksBefore;
        bool view1Frame;
        bool overLoser, overWinner;
    } frames[] = {
        {"view 1 brings the counter to 300", 299, true, false, false},
        {"view 1 at 300", 300, true, true, false},
        {"view 2 at 300: its other player won", 300, false, false, false},
        {"view 1 at 298", 298, true, false, false},
    };
    for (const auto& f : frames) {
        g_GameOverTicks = f.ticksBefore;
        if (f.view1Frame) rig.RunView1(); else rig.RunView2();
        EXPECT_EQ(ShowsGameOver(rig.window2), f.overLoser) << f.frame;
        EXPECT_EQ(ShowsGameOver(rig.window1), f.overWinner) << f.frame;
    }
}

TEST_F(GameOverText, OverBothViewsWhenBothLost) {
    rig.player1.energy = -0.1f;
    rig.player2.energy = -0.3f;
    g_GameOverTicks = 300;
    rig.RunView1();
    EXPECT_TRUE(ShowsGameOver(rig.window2));
    EXPECT_FALSE(ShowsGameOver(rig.window1));
    rig.RunView2();
    EXPECT_TRUE(ShowsGameOver(rig.window1));
    EXPECT_FALSE(ShowsGameOver(rig.window2));
}

TEST_F(GameOverText, NotWhileEnergyIsZeroOrMore) {
    rig.player2.energy = 0.0f;
    g_GameOverTicks = 300;
    rig.RunView1();
    EXPECT_FALSE(ShowsGameOver(rig.window2));
}

}  // namespace
