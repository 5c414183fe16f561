// GDI text: "GAME OVER" in blue on black, centred at the top of its rectangle,
// drawn into the window's pixels and shown over the view's picture until the
// view presents again.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <functional>
#include <vector>
#include "standin/window_fixture.h"
#include "d3d9/readback.h"
#include "standin/d3d9_support.h"
#include "standin/screen.h"
#include "window/present.h"
#include "window/testing.h"
#include "window/window_system.h"

namespace {

const int kW = 320, kH = 200;
const uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

// The main window is twice the view's height, and the view fills its top half, so the view sits at
// the client area's corner.
class GdiText : public windowtest::WindowFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MakeMainWindow("GdiTest", "Gdi", kW, 2 * kH));
        view = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, kW, kH, main, nullptr, nullptr,
                               nullptr);
        ShowWindow(main, SW_SHOWDEFAULT);
        // Presenting an all-white picture gives every test a known start: any pixel that is not
        // kWhite was put there by the text calls.
        std::vector<uint32_t> white(kW * kH, kWhite);
        standin::PresentToWindow(view, white.data(), kW, kH);
    }
    // Reads the view's own pixel record, not the screen; rows are kW pixels wide.
    uint32_t At(int x, int y) const { return standin::FindWindowRecord(view)->pixels[y * kW + x]; }

    HWND view = nullptr;
};

TEST_F(GdiText, GameOverIsBlueOnBlackCentredAtTheTopOfItsRectangle) {
    HDC dc = GetDC(view);
    ASSERT_NE(dc, nullptr);
    // Each setter returns the previous colour, which checks the context's defaults before the
    // black background and blue text are set.
    EXPECT_EQ(SetBkColor(dc, 0), RGB(255, 255, 255)) << "the default background is white";
    EXPECT_EQ(SetTextColor(dc, 0x00FF0000), RGB(0, 0, 0)) << "the default text is black";
    RECT rect = {20, 40, 260, 160};
    // The return value is the height of the drawn line, which bounds the rows the text may touch;
    // the scan below relies on it.
    int height = DrawTextA(dc, "GAME OVER", 9, &rect, DT_CENTER);
    EXPECT_EQ(ReleaseDC(view, dc), 1);
    ASSERT_GT(height, 0);
    ASSERT_LT(height, 120);

    // Blue bounds take only strongly blue pixels (blue byte above 0x80), so partly covered edge
    // pixels do not widen the letters' measured extent.
    int blueLeft = kW, blueRight = -1, blueTop = kH, blueBottom = -1, blackLeft = kW, blackRight = -1;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint32_t p = At(x, y);
            bool inside = x >= 20 && x < 260 && y >= 40 && y < 160;
            if (!inside) {
                ASSERT_EQ(p, kWhite) << "outside the rectangle at " << x << "," << y;
                continue;
            }
            if (y >= 40 + height) { ASSERT_EQ(p, kWhite) << "below the line's box at " << x << "," << y; }
            if (p == kWhite) continue;
            // The mask keeps the red and green bytes, so any colour other than black or shades of
            // blue fails here.
            ASSERT_EQ(p & 0x00FFFF00u, 0u) << "only blue and black: " << std::hex << p;
            if (p == kBlack) {
                blackLeft = std::min(blackLeft, x), blackRight = std::max(blackRight, x);
            } else if ((p & 0xFF) > 0x80) {
                blueLeft = std::min(blueLeft, x), blueRight = std::max(blueRight, x);
                blueTop = std::min(blueTop, y), blueBottom = std::max(blueBottom, y);
            }
        }
    ASSERT_LE(blueLeft, blueRight) << "the letters are drawn";
    EXPECT_GT(blueRight - blueLeft, 40);
    EXPECT_NEAR((blueLeft + blueRight) / 2.0, 140.0, 3.0);
    EXPECT_NEAR((blackLeft + blackRight) / 2.0, 140.0, 1.0);
    // The black band is only as wide as the line's text, so its left edge lies right of the
    // rectangle's left edge at 20, while its centre is still at 140.
    EXPECT_GT(blackLeft, 20) << "the box is the line's, not the rectangle's";
    EXPECT_GE(blueTop, 40);
    EXPECT_LT(blueBottom, 40 + height);
    // The band starts on the rectangle's top row, above the capitals.
    EXPECT_EQ(At(blackLeft, 40), kBlack);
}

// The font the stand-in draws with, as FreeType itself reports it: the default
// font's characters are 16 pixels high.
class FontOfTheStandIn {
public:
    // If FreeType cannot start or the font file cannot be opened, face_ stays null, and the test
    // that uses it stops on that.
    FontOfTheStandIn() {
        if (FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, VELLO_FONT_FILE, 0, &face_) == 0)
            FT_Set_Pixel_Sizes(face_, 0, 16);
    }
    ~FontOfTheStandIn() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    FT_Face face() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// Each letter stands on the line's baseline, the font's ascent below the
// rectangle's top: its rows with ink are where FreeType puts the glyph's bitmap
// under that baseline (bitmap_top rows above it), whether the letter sits on the
// baseline, hangs below it or stays high above it.
TEST_F(GdiText, LettersStandOnABaselineTheFontsAscentBelowTheTop) {
    FontOfTheStandIn font;
    ASSERT_NE(font.face(), nullptr) << VELLO_FONT_FILE;
    // The ascender is in 26.6 fixed point; adding 63 before dividing by 64 rounds up to whole
    // pixels.
    const int ascent = static_cast<int>((font.face()->size->metrics.ascender + 63) / 64);
    ASSERT_GT(ascent, 8);
    const int top = 40;
    // These letters cover a capital on the baseline, a descender below it and a mark high above
    // it.
    for (char letter : {'E', 'p', '\''}) {
        ASSERT_EQ(FT_Load_Char(font.face(), static_cast<unsigned char>(letter), FT_LOAD_RENDER), 0);
        const FT_Bitmap& bitmap = font.face()->glyph->bitmap;
        int firstInk = -1, lastInk = -1;
        for (int row = 0; row < static_cast<int>(bitmap.rows); ++row)
            for (int column = 0; column < static_cast<int>(bitmap.width); ++column)
                if (bitmap.buffer[row * bitmap.pitch + column]) {
                    if (firstInk < 0) firstInk = row;
                    lastInk = row;
                }
        ASSERT_GE(firstInk, 0) << letter;
        // The baseline is at top + ascent, and the bitmap's first row is bitmap_top rows above it.
        // For example, with an ascent of 15 and a bitmap_top of 12, the bitmap starts at row 43.
        const int glyphTop = top + ascent - font.face()->glyph->bitmap_top;

        // The view is blanked again before each letter, so ink from the previous letter is not
        // counted.
        std::vector<uint32_t> white(kW * kH, kWhite);
        standin::PresentToWindow(view, white.data(), kW, kH);
        HDC dc = GetDC(view);
        SetBkColor(dc, 0);
        SetTextColor(dc, 0x00FF0000);
        RECT rect = {20, top, 260, 160};
        // Flag 0 draws left-aligned; only rows are compared, so the letter's horizontal position
        // does not matter.
        ASSERT_GT(DrawTextA(dc, &letter, 1, &rect, 0), 0);
        ReleaseDC(view, dc);
        int inkTop = kH, inkBottom = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (At(x, y) != kWhite && (At(x, y) & 0xFF) != 0) inkTop = std::min(inkTop, y), inkBottom = y;
        EXPECT_EQ(inkTop, glyphTop + firstInk) << "the top of '" << letter << "'";
        EXPECT_EQ(inkBottom, glyphTop + lastInk) << "the bottom of '" << letter << "'";
    }
}

TEST_F(GdiText, TextIsClippedToTheRectangle) {
    HDC dc = GetDC(view);
    SetBkColor(dc, 0);
    RECT rect = {100, 10, 110, 14};
    // The line is far wider than the 10 by 4 rectangle, so clipping, not layout, must keep every
    // pixel inside it.
    DrawTextA(dc, "WIDE TEXT THAT DOES NOT FIT", -1, &rect, DT_CENTER);
    ReleaseDC(view, dc);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (x < 100 || x >= 110 || y < 10 || y >= 14) { ASSERT_EQ(At(x, y), kWhite) << x << "," << y; }
    // The rectangle's corner is covered by the clipped line, so something was drawn and not
    // everything was dropped.
    EXPECT_NE(At(100, 10), kWhite);
}

TEST_F(GdiText, ReleasedOrForeignContextsDrawNothing) {
    HDC dc = GetDC(view);
    // A context released against a window it does not belong to is refused, and it stays usable
    // for the real release that follows.
    EXPECT_EQ(ReleaseDC(main, dc), 0) << "not this window's context";
    EXPECT_EQ(ReleaseDC(view, dc), 1);
    RECT rect = {0, 0, 100, 100};
    // Once released, the context is dead: drawing returns 0 and both colour setters give
    // CLR_INVALID.
    EXPECT_EQ(DrawTextA(dc, "X", 1, &rect, 0), 0);
    EXPECT_EQ(SetBkColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x77)), nullptr);
    EXPECT_EQ(At(0, 0), kWhite);
}

TEST_F(GdiText, GoesOverThePresentedPictureUntilTheNextPresent) {
    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp = d3d9test::ViewParameters(D3DFMT_A8R8G8B8, kW, kH);
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, view, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                     &pp, &device),
              D3D_OK);
    // Present pacing is switched off for this test and switched back on at its end.
    standin::SetPresentPacing(false);
    const uint32_t kGreen = 0xFF00FF00u;
    std::vector<uint32_t> pixels;
    int width = 0;
    auto shown = [&](int x, int y) { return pixels.at(static_cast<size_t>(y) * width + x); };
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    HDC dc = GetDC(view);
    SetBkColor(dc, 0);
    SetTextColor(dc, 0x00FF0000);
    RECT rect = {20, 40, 260, 160};
    int height = DrawTextA(dc, "GAME OVER", 9, &rect, DT_CENTER);
    ReleaseDC(view, dc);
    ASSERT_TRUE(standin::testing::ReadShownPicture(main, &pixels, &width));
    int black = 0, blue = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t p = shown(x, y);
            // Only the line's box, the rectangle's width by the returned height, may differ from
            // the green picture.
            bool inLine = x >= 20 && x < 260 && y >= 40 && y < 40 + height;
            if (!inLine) { ASSERT_EQ(p, kGreen) << "the picture outside the text's line at " << x << "," << y; }
            black += p == kBlack;
            // Blue is counted only with full alpha, no red or green, and a blue byte above 0x80.
            blue += (p & 0xFFFFFF00u) == 0xFF000000u && (p & 0xFF) > 0x80;
        }
    EXPECT_GT(black, 200) << "the letters stand on black";
    EXPECT_GT(blue, 20);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    ASSERT_TRUE(standin::testing::ReadShownPicture(main, &pixels, &width));
    // A point inside the line's box shows green again, so the text does not outlive the next
    // present.
    EXPECT_EQ(shown(140, 45), kGreen) << "the next picture covers the text";
    standin::SetPresentPacing(true);
    device->Release();
    direct3D->Release();
}

// Only what changed goes to the screen at the next message, and all of it: after
// each drawing the screen shows the window's picture to the last pixel, the letters'
// black band included.
TEST_F(GdiText, TheScreenShowsWhatWasDrawnAtTheNextMessage) {
    ASSERT_TRUE(screentest::WaitUntilViewable(main));
    DrainQueue();
    RECT client;
    GetClientRect(main, &client);
    // Makes one step's drawing; each step can use its own rectangle, text and background colour.
    auto text = [&](RECT rect, const char* line, COLORREF background) {
        return [=] {
            HDC dc = GetDC(view);
            SetBkColor(dc, background);
            SetTextColor(dc, 0x00FF0000);
            RECT r = rect;
            EXPECT_GT(DrawTextA(dc, line, -1, &r, DT_CENTER), 0);
            ReleaseDC(view, dc);
        };
    };
    const uint32_t red = 0xFFFF0000u;
    struct Step {
        const char* what;
        std::function<void()> draw;
    } steps[] = {
        {"GAME OVER", text({20, 40, 260, 160}, "GAME OVER", RGB(0, 0, 0))},
        {"a second text elsewhere", text({0, 170, 60, 200}, "XW", RGB(0, 0, 0))},
        {"one over the first", text({100, 30, 180, 60}, "IO", RGB(0, 128, 0))},
        {"a single pixel", [&] { standin::PresentToWindow(view, &red, 1, 1); }},
    };
    std::vector<uint32_t> shown, screen;
    int width = 0;
    for (const Step& step : steps) {
        step.draw();
        DrainQueue();
        ASSERT_TRUE(standin::testing::ReadShownPicture(main, &shown, &width));
        ASSERT_TRUE(screentest::OnScreenPicture(main, client.right, client.bottom, &screen));
        ASSERT_EQ(width, client.right);
        // The view lies at the client area's corner; what GDI drew into it is on the
        // screen and in the composition, and the rest of the composition is on the screen.
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) {
                // Inside the view, the expected pixel is the window's own record. Outside it, the
                // composition is taken as expected, so there the test only checks that the screen
                // matches it.
                const uint32_t drawn = x < kW && y < kH ? At(x, y) : shown[y * width + x];
                ASSERT_EQ(screen[y * width + x], drawn) << step.what << " at " << x << "," << y;
                ASSERT_EQ(shown[y * width + x], drawn) << step.what << " at " << x << "," << y;
            }
        // Only after the first step is the band checked: left of the text, row 40 stays white,
        // while at the centre it is black.
        if (&step == &steps[0]) {
            EXPECT_EQ(screen[40 * width + 30], kWhite) << "left of the band";
            EXPECT_EQ(screen[40 * width + 140], kBlack) << "the band's top row";
        }
    }
    EXPECT_EQ(screen[0], red) << "the single pixel";
    // RGB(0,128,0) reads back as 0xFF008000. The third rectangle's top row is 30 and its centre is
    // 140, so this pixel lies in that line's box.
    EXPECT_EQ(screen[30 * width + 140], 0xFF008000u) << "the third line's box in its own background colour";
}

}  // namespace
