// Energy shown as a row of hearts, the shared game-over counter, and the
// "GAME OVER" text over the loser's view.
#include <cmath>
#include "game/game.h"
#include "math/vecmath.h"
#include "app/transforms.h"
#include "app/models.h"
#include "app/startup.h"

int g_GameOverTicks = 0;

static const float SPIN_STEP = 0.2f;

// Hearts kept whole: energy truncated toward zero, defined for any energy.
static long long HeartCount(float energy)
{
    if (!(energy >= 1.0f)) {
        return 0;
    }
    if (energy >= 4611686018427387904.0f) {     // 2^62, far beyond any parameter file
        return 4611686018427387904LL;
    }
    return (long long)energy;
}

// How many hearts of the row can be on screen. The row lies 20 ahead of the
// view's origin, so at most about 110 from the farthest camera; a heart whose
// x lies beyond depth / _11 of the projection is outside the view. The bound
// keeps a generous margin for the heart's own size and the camera's tilt.
static long long HeartsInView()
{
    const double widestRow = 1 << 18;
    const double farthestDepth = 150.0;
    const double heartMargin = 50.0;
    double halfWidth = farthestDepth * widestRow;
    if (g_Projection && g_Projection->_11 > 0.0f) {
        halfWidth = farthestDepth / g_Projection->_11;
    }
    double hearts = std::floor((10.0 + heartMargin + halfWidth) / 5.0) + 1.0;
    if (!(hearts < widestRow)) {
        hearts = widestRow;
    }
    return (long long)hearts;
}

// Writes the last heart's spin into the matrix: it turns, then stops past the limit.
static void SpinLastHeart(D3DMATRIX& world, PlayerState* player)
{
    player->heartSpin = player->heartSpin + SPIN_STEP;
    SetMatrixRotationY(world, player->heartSpin);
}

void DrawEnergyHearts(IDirect3DDevice9** device, ModelRecord* heart, float spinLimit,
                      PlayerState* player)
{
    D3DMATRIX& world = player->worldMatrix;
    world._42 = -5.0f;
    world._43 = 20.0f;
    world._11 = 1.0f;
    world._13 = 0.0f;
    world._31 = 0.0f;
    world._33 = 1.0f;

    const long long count = HeartCount(player->energy);
    const long long shown = count < HeartsInView() ? count : HeartsInView();
    for (long long i = 0; i < shown && g_GameOverTicks == 0; i++) {
        world._41 = (float)(10 - 5 * i);   // i stays below 2^18 here
        if (player->heartSpin != 0.0f && i == count - 1) {
            SpinLastHeart(world, player);
        }
        ApplyWorldTransform(&world, device);
        DrawModel(heart->materialCount, heart, device, &heart->mesh);
        if (player->heartSpin > spinLimit) {
            player->heartSpin = 0.0f;
        }
    }

    // A row longer than the view: the hearts past its edge are not drawn, but
    // the last one still spins and stops as it would on screen.
    if (count > shown && g_GameOverTicks == 0) {
        world._41 = (float)(10.0 - 5.0 * (double)(count - 1));
        if (player->heartSpin != 0.0f) {
            SpinLastHeart(world, player);
        }
        if (player->heartSpin > spinLimit) {
            player->heartSpin = 0.0f;
        }
    }
}

// Blue on black at the top of the rectangle (20, 40)-(260, 160).
void ShowGameOver(HWND window)
{
    HDC dc = GetDC(window);
    if (!dc) {
        return;
    }
    SetBkColor(dc, RGB(0, 0, 0));
    SetTextColor(dc, RGB(0, 0, 255));
    RECT area = {20, 40, 260, 160};
    DrawTextA(dc, "GAME OVER", 9, &area, DT_CENTER);
    ReleaseDC(window, dc);
}
