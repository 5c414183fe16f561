// The device places what it draws through world, then view, then projection
// (row vectors: v' = v x W x V x P, then the divide by w), and lights it in the
// world: a turned object and a camera turned back show the light where the
// world's normal meets it.
#include <cmath>
#include "standin/d3d9_support.h"

namespace d3d9test {
namespace {

constexpr float kPi = 3.14159265f;

D3DMATRIX Identity() { return Translation(0, 0, 0); }

// Direct3D's rotations for row vectors, as D3DXMatrixRotationX, Y and Z build
// them: the turn from axis i towards axis j.
D3DMATRIX Turn(int i, int j, float a) {
    D3DMATRIX m = Identity();
    m.m[i][i] = m.m[j][j] = std::cos(a);
    m.m[i][j] = std::sin(a);
    m.m[j][i] = -std::sin(a);
    return m;
}
D3DMATRIX RotationX(float a) { return Turn(1, 2, a); }
D3DMATRIX RotationY(float a) { return Turn(2, 0, a); }
D3DMATRIX RotationZ(float a) { return Turn(0, 1, a); }

D3DMATRIX Scaling(float x, float y, float z) {
    D3DMATRIX m = Identity();
    m._11 = x;
    m._22 = y;
    m._33 = z;
    return m;
}

// w takes the camera's z, and z is halved: a point at z = 2 lands at depth 0.25.
D3DMATRIX Perspective() {
    D3DMATRIX m = {};
    m._11 = m._22 = 1.0f;
    m._33 = 0.5f;
    m._34 = 1.0f;
    return m;
}

struct PlacementCase {
    const char* name;
    D3DMATRIX world, view, projection;
    float x, y, z;        // the point drawn, in the model's space
    float pixelX, pixelY;  // where its centre lands: x = (X + 1) 32, y = (1 - Y) 32
};

class Placement : public DeviceTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, TransformsWorldThenViewThenProjection) {
    const PlacementCase& c = GetParam();
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTransform(D3DTS_WORLD, &c.world);
    device->SetTransform(D3DTS_VIEW, &c.view);
    device->SetTransform(D3DTS_PROJECTION, &c.projection);
    const float s = 0.1f;  // a small square about the point
    const D3DCOLOR white = 0xffffffff;
    std::vector<ColorVertex> square = {{c.x - s, c.y - s, c.z, white, 0, 0},
                                       {c.x - s, c.y + s, c.z, white, 0, 0},
                                       {c.x + s, c.y - s, c.z, white, 0, 0},
                                       {c.x + s, c.y + s, c.z, white, 0, 0}};
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    ASSERT_EQ(Draw(square, 0x142, D3DPT_TRIANGLESTRIP, 2), D3D_OK);
    std::vector<uint32_t> pixels = Pixels();
    double sumX = 0, sumY = 0;
    int lit = 0;
    for (UINT y = 0; y < kSize; ++y) {
        for (UINT x = 0; x < kSize; ++x) {
            if ((pixels[y * kSize + x] & 0xffffff) == 0) continue;
            sumX += x;
            sumY += y;
            ++lit;
        }
    }
    ASSERT_GT(lit, 0) << c.name << ": nothing drawn";
    EXPECT_NEAR(sumX / lit, c.pixelX, 0.6) << c.name;
    EXPECT_NEAR(sumY / lit, c.pixelY, 0.6) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        PlacementCase{"all identity", Identity(), Identity(), Identity(), 0.5f, 0.5f, 0.5f, 48, 16},
        // (0, 0) moved to (0.5, 0), then turned a quarter to (0, 0.5); the other
        // order would give (0.5, 0).
        PlacementCase{"world moves, view turns", Translation(0.5f, 0, 0), RotationZ(kPi / 2), Identity(), 0, 0,
                      0.5f, 32, 16},
        // (0.25, 0) turned to (0, 0.25), then moved to (0.5, 0.25); the other order
        // would give (0, 0.75).
        PlacementCase{"world turns, view moves", RotationZ(kPi / 2), Translation(0.5f, 0, 0), Identity(), 0.25f,
                      0, 0.5f, 48, 24},
        // (0.5, 0) moved to (1, 0), then halved to (0.5, 0); the other order would
        // give (0.75, 0).
        PlacementCase{"projection after world", Translation(0.5f, 0, 0), Identity(), Scaling(0.5f, 1, 1), 0.5f, 0,
                      0.5f, 48, 32},
        // (0.5, 0.25, 1) moved to z = 2, then divided by w = 2: (0.25, 0.125);
        // projecting before the view's move would give (0.5, 0.25).
        PlacementCase{"the divide by w after the view", Identity(), Translation(0, 0, 1), Perspective(), 0.5f,
                      0.25f, 1.0f, 40, 28}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return "case" + std::to_string(info.index); });

struct TurnedLightCase {
    const char* name;
    D3DMATRIX (*rotation)(float);  // about X or Y
    float turn;           // the object turns by this, the camera back by as much
    D3DVECTOR direction;  // the way the light travels, in the world
    D3DCOLOR ambient;
    int level;  // expected red, green and blue, within 2
};

class TurnedLight : public DeviceTest, public ::testing::WithParamInterface<TurnedLightCase> {};

// The face's normal (0, 0, -1) turned by a about Y is (-sin a, 0, -cos a) in the
// world, about X (0, sin a, -cos a). Direct3D's equation: ambient x material ambient + light diffuse x
// material diffuse x max(0, N . -L/|L|), clamped to 1. Light 2.0, material 0.25.
TEST_P(TurnedLight, LightsTheWorldsNormal) {
    const TurnedLightCase& c = GetParam();
    const D3DMATRIX world = c.rotation(c.turn);
    const D3DMATRIX view = c.rotation(-c.turn);
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, c.ambient);
    D3DMATERIAL9 material = {};
    material.Diffuse = material.Ambient = {0.25f, 0.25f, 0.25f, 1.0f};
    device->SetMaterial(&material);
    const D3DLIGHT9 light = Directional(2.0f, c.direction);
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    // World and view together leave the triangle where it was drawn.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    ASSERT_EQ(Draw(FacingTriangle(), D3DFVF_XYZ | D3DFVF_NORMAL, D3DPT_TRIANGLELIST, 1), D3D_OK);
    ExpectRgbNear(PixelAt(16, 40), c.level, c.level, c.level, 2, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnedLight,
    ::testing::Values(
        // N = (-1, 0, 0) meets a light travelling +X head on: 2 x 0.25 = 0.5.
        TurnedLightCase{"quarter turn, light along +X", RotationY, kPi / 2, {1, 0, 0}, 0, 128},
        // ... and a light along +Z only grazes it.
        TurnedLightCase{"quarter turn, light along +Z", RotationY, kPi / 2, {0, 0, 1}, 0, 0},
        // N = (-0.707, 0, -0.707) against the game's light (0, -707, 707): N . -L = 0.5.
        TurnedLightCase{"eighth turn, the game's light", RotationY, kPi / 4, {0, -707, 707}, 0, 64},
        TurnedLightCase{"eighth turn, light along +X+Z", RotationY, kPi / 4, {1, 0, 1}, 0, 128},
        // Turned the other way, N = (0.707, 0, -0.707) is at right angles to it.
        TurnedLightCase{"eighth turn back, light along +X+Z", RotationY, -kPi / 4, {1, 0, 1}, 0, 0},
        // Ambient 0x404040 adds 64/255 x 0.25 whatever the turn: 0.5 + 0.063.
        TurnedLightCase{"quarter turn with ambient", RotationY, kPi / 2, {1, 0, 0}, 0x404040, 144},
        TurnedLightCase{"ambient alone", RotationY, kPi / 2, {0, 0, 1}, 0x404040, 16},
        // Tipped a quarter about X the face looks up, N = (0, 1, 0), as the maze's
        // floor does: the game's light reaches it at 45 degrees, 0.707 x 0.5.
        TurnedLightCase{"floor under the game's light", RotationX, kPi / 2, {0, -707, 707}, 0, 90},
        // Tipped an eighth, N = (0, 0.707, -0.707) meets it head on.
        TurnedLightCase{"eighth tip, the game's light", RotationX, kPi / 4, {0, -707, 707}, 0, 128},
        TurnedLightCase{"eighth tip back, the game's light", RotationX, -kPi / 4, {0, -707, 707}, 0, 0}),
    [](const ::testing::TestParamInfo<TurnedLightCase>& info) { return "case" + std::to_string(info.index); });

// A light switched on before any SetLight is Direct3D's default light: white
// (1, 1, 1), directional, travelling along +Z: full on a face turned to -Z.
TEST_F(DeviceTest, ALightSwitchedOnUnsetIsWhiteAlongZ) {
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, 0);
    D3DMATERIAL9 material = {};
    material.Diffuse = material.Ambient = {0.5f, 0.25f, 1.0f, 1.0f};
    device->SetMaterial(&material);
    ASSERT_EQ(device->LightEnable(3, TRUE), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    ASSERT_EQ(Draw(FacingTriangle(), D3DFVF_XYZ | D3DFVF_NORMAL, D3DPT_TRIANGLELIST, 1), D3D_OK);
    ExpectRgbNear(PixelAt(16, 40), 128, 64, 255, 2, "the default light");
}

}  // namespace
}  // namespace d3d9test
