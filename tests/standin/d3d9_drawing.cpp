// The stand-in's Direct3D device draws as the platform does: lighting, winding,
// texture orientation, additive blending, depth and clearing, read back.
#include <cmath>
#include "fakes/case_name.h"
#include "standin/d3d9_support.h"

namespace d3d9test {
namespace {

// One row of the lighting table: the render state, material and light a triangle is drawn with,
// and the red, green and blue values in 0..255 that must be read back from it.
struct LightingCase {
    const char* name;
    bool lightOn;
    // This scales the light's diffuse term. At 2.0, a surface that faces the light fully shows
    // twice its material colour before clamping to 255: 0.25, 0.125 and 0.5 give 128, 64 and 255.
    float level;
    // This need not be unit length, because the device normalises it: {0, 0, 707} must light
    // exactly as {0, 0, 1} does.
    D3DVECTOR direction;
    D3DCOLOR ambient;
    D3DCOLORVALUE material;  // diffuse and ambient alike, as the game's meshes have them
    int red, green, blue;    // expected, within 2
};

class LitTriangle : public DeviceTest, public ::testing::WithParamInterface<LightingCase> {};

// The test clears to black at far depth and sets the global ambient and the material. Light 0 is
// always set but enabled only when lightOn is true, so the first two rows measure the ambient term
// alone. Pixel (16, 40) is then compared with the row's colour.
TEST_P(LitTriangle, FollowsTheFixedFunctionLightingEquation) {
    const LightingCase& c = GetParam();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, c.ambient);
    D3DMATERIAL9 material = {};
    // Diffuse and ambient share one colour, so both the ambient light and the directional light
    // scale it. With ambient only, 64/255 × (1, 0.5, 0.25) gives 64, 32 and 16.
    material.Diffuse = material.Ambient = c.material;
    device->SetMaterial(&material);
    D3DLIGHT9 light = Directional(c.level, c.direction);
    device->SetLight(0, &light);
    device->LightEnable(0, c.lightOn ? TRUE : FALSE);
    ASSERT_EQ(Draw(FacingTriangle(), D3DFVF_XYZ | D3DFVF_NORMAL, D3DPT_TRIANGLELIST, 1), D3D_OK);
    // For 45 degrees, the direction normalises to about (0, -0.707, 0.707), which gives a facing
    // factor of 0.707: 0.25 × 2 × 0.707 ≈ 0.354, or 90. For the clamped row, red is 0.25 × 0.5 +
    // 0.5 × 2 > 1, so 255, and blue is 0.025 + 0.2, or 57. A light from behind gives a negative
    // factor that counts as 0, which leaves ambient 64.
    ExpectRgbNear(PixelAt(16, 40), c.red, c.green, c.blue, 2, c.name);
}

// Ambient 0x404040 is 64/255; the light travels along its direction, so (0, 0, 1)
// shines straight onto a face whose normal is (0, 0, -1).
INSTANTIATE_TEST_SUITE_P(
    Cases, LitTriangle,
    ::testing::Values(
        LightingCase{"ambient only", false, 2.0f, {0, 0, 1}, 0x404040, {1.0f, 0.5f, 0.25f, 1}, 64, 32, 16},
        LightingCase{"no ambient, no light", false, 2.0f, {0, 0, 1}, 0, {1, 1, 1, 1}, 0, 0, 0},
        LightingCase{"light 2.0 doubles the material", true, 2.0f, {0, 0, 1}, 0, {0.25f, 0.125f, 0.5f, 1}, 128, 64, 255},
        LightingCase{"unnormalised direction", true, 2.0f, {0, 0, 707}, 0, {0.25f, 0.125f, 0.5f, 1}, 128, 64, 255},
        LightingCase{"45 degrees down", true, 2.0f, {0, -707, 707}, 0, {0.25f, 0.25f, 0.25f, 1}, 90, 90, 90},
        LightingCase{"ambient plus light, clamped", true, 2.0f, {0, 0, 1}, 0x404040, {0.5f, 0.5f, 0.1f, 1}, 255, 255, 57},
        LightingCase{"light from behind adds nothing", true, 2.0f, {0, 0, -1}, 0x404040, {1, 1, 1, 1}, 64, 64, 64}),
    [](const ::testing::TestParamInfo<LightingCase>& info) { return "case" + std::to_string(info.index); });

// With lighting off and no colour in the vertex format, the vertex colour falls back to opaque
// white.
TEST_F(DeviceTest, UnlitVertexWithoutColourIsWhite) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1.0f, 0);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    ASSERT_EQ(Draw(FacingTriangle(), D3DFVF_XYZ | D3DFVF_NORMAL, D3DPT_TRIANGLELIST, 1), D3D_OK);
    // PixelAt returns the colour without its alpha byte, as the clear test below shows by checking
    // the same fill through Pixels().
    EXPECT_EQ(PixelAt(16, 40), 0xffffffu);
}

// Lighting stays on while each vertex carries its own colour. Material ambient times global
// ambient gives red × white, and the vertex colour times light 1.0 gives green, so the sum reads
// back as yellow.
TEST_F(DeviceTest, LitVertexColourStandsForTheDiffuseMaterialOnly) {
    struct Vertex {  // XYZ | NORMAL | DIFFUSE
        float x, y, z, nx, ny, nz;
        D3DCOLOR diffuse;
    };
    const D3DCOLOR green = 0xff00ff00;
    std::vector<Vertex> v = {{-0.9f, -0.9f, 0.5f, 0, 0, -1, green},
                             {-0.9f, 0.9f, 0.5f, 0, 0, -1, green},
                             {0.9f, -0.9f, 0.5f, 0, 0, -1, green}};
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1.0f, 0);
    D3DMATERIAL9 material = {};
    material.Diffuse = {0, 0, 1, 1};  // replaced by the vertex's green
    material.Ambient = {1, 0, 0, 1};  // kept: the ambient source is the material
    device->SetMaterial(&material);
    device->SetRenderState(D3DRS_AMBIENT, 0xffffff);
    D3DLIGHT9 light = Directional(1.0f, {0, 0, 1});
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    ASSERT_EQ(Draw(v, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE, D3DPT_TRIANGLELIST, 1), D3D_OK);
    EXPECT_EQ(PixelAt(16, 40), 0xffff00u);
    // Without the vertex colour in use the material's blue returns.
    device->SetRenderState(D3DRS_COLORVERTEX, FALSE);
    ASSERT_EQ(Draw(v, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE, D3DPT_TRIANGLELIST, 1), D3D_OK);
    // Once D3DRS_COLORVERTEX is off, the vertex colour is ignored. Material diffuse blue plus the
    // same red ambient then gives magenta.
    EXPECT_EQ(PixelAt(16, 40), 0xff00ffu);
}

// One culling setup, and whether each of the two triangles, wound opposite ways, must remain
// visible.
struct WindingCase {
    const char* name;
    // No D3DCULL value is 0, so 0 can mean the state is never set and the device's initial cull
    // mode is what gets tested.
    DWORD cullMode;  // 0: the device's default
    bool clockwiseShown;
    bool counterClockwiseShown;
};

class Winding : public DeviceTest, public ::testing::WithParamInterface<WindingCase> {};

TEST_P(Winding, CullsFacesByTheirTurnOnTheScreen) {
    const WindingCase& c = GetParam();
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    if (c.cullMode) device->SetRenderState(D3DRS_CULLMODE, c.cullMode);
    const D3DCOLOR red = 0xffff0000;
    // Left half clockwise, right half counter-clockwise.
    std::vector<ColorVertex> v = {{-0.9f, -0.9f, 0.5f, red, 0, 0}, {-0.9f, 0.9f, 0.5f, red, 0, 0},
                                  {-0.1f, -0.9f, 0.5f, red, 0, 0}, {0.1f, -0.9f, 0.5f, red, 0, 0},
                                  {0.9f, -0.9f, 0.5f, red, 0, 0},  {0.1f, 0.9f, 0.5f, red, 0, 0}};
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    // Both triangles go in one call. Pixel (10, 50) samples the left one and (40, 50) the right
    // one, and each is checked only for being red or not.
    ASSERT_EQ(Draw(v, 0x142, D3DPT_TRIANGLELIST, 2), D3D_OK);
    EXPECT_EQ(PixelAt(10, 50) == 0xff0000u, c.clockwiseShown) << c.name;
    EXPECT_EQ(PixelAt(40, 50) == 0xff0000u, c.counterClockwiseShown) << c.name;
}

// Culling counter-clockwise removes the right triangle and keeps the left, which must also be the
// default. CW reverses this, and NONE keeps both.
INSTANTIATE_TEST_SUITE_P(Cases, Winding,
                         ::testing::Values(WindingCase{"default culls counter-clockwise", 0, true, false},
                                           WindingCase{"CCW", D3DCULL_CCW, true, false},
                                           WindingCase{"CW", D3DCULL_CW, false, true},
                                           WindingCase{"none", D3DCULL_NONE, true, true}),
                         fakes::CaseName());

// The quad as the game builds it, w = h = 2 so that it fills the view.
std::vector<ColorVertex> GameQuad(float w, float h) {
    // The corners come in strip order: bottom-left, top-left, bottom-right, top-right. The last
    // field of each vertex is 0 on the bottom edge and 1 on the top edge, so the image's first row
    // lands at the bottom of the screen.
    const D3DCOLOR white = 0xffffffff;
    return {{-w / 2, -h / 2, 0, white, 0, 0},
            {-w / 2, h / 2, 0, white, 0, 1},
            {w / 2, -h / 2, 0, white, 1, 0},
            {w / 2, h / 2, 0, white, 1, 1}};
}

// The texture is 2×2, so each quadrant of the target shows one texel. The quad lies at z = 0, and
// the world translation moves it to depth 0.5.
TEST_F(DeviceTest, QuadShowsItsImageMirroredTopToBottom) {
    // Image rows top first: red, green over blue, white.
    IDirect3DTexture9* texture = Texture(2, 2, {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff});
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTexture(0, texture);
    D3DMATRIX world = Translation(0, 0, 0.5f);
    device->SetTransform(D3DTS_WORLD, &world);
    ASSERT_EQ(Draw(GameQuad(2, 2), 0x142, D3DPT_TRIANGLESTRIP, 2), D3D_OK);
    // Screen rows grow downward, so y = 56 is near the bottom edge, where the texture's first row
    // appears.
    EXPECT_EQ(PixelAt(8, 56), 0xff0000u);   // lower left: the image's top left
    EXPECT_EQ(PixelAt(56, 56), 0x00ff00u);  // lower right: its top right
    EXPECT_EQ(PixelAt(8, 8), 0x0000ffu);    // upper left: its bottom left
    EXPECT_EQ(PixelAt(56, 8), 0xffffffu);
    device->SetTexture(0, nullptr);
    texture->Release();
}

// Modulation multiplies each channel pair and divides by 255. Red is 0x80 × 0x80 / 255 ≈ 0x40,
// green is 0xff × 0xff / 255 = 0xff, and blue is 0x40 × 0x80 / 255 ≈ 0x20. The tolerance of 1
// absorbs rounding.
TEST_F(DeviceTest, TextureModulatesTheVertexColour) {
    IDirect3DTexture9* texture = Texture(1, 1, {0xff80ff40});
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTexture(0, texture);
    std::vector<ColorVertex> quad = GameQuad(2, 2);
    // Depth is set here directly instead of through a world translation. Every corner gets the
    // same colour, so the texel is multiplied by a known value.
    for (ColorVertex& v : quad) {
        v.z = 0.5f;
        v.diffuse = 0xff80ff80;
    }
    ASSERT_EQ(Draw(quad, 0x142, D3DPT_TRIANGLESTRIP, 2), D3D_OK);
    uint32_t p = PixelAt(32, 32);
    EXPECT_NEAR(Red(p), 0x40, 1);
    EXPECT_NEAR(Green(p), 0xff, 1);
    EXPECT_NEAR(Blue(p), 0x20, 1);
    texture->Release();
}

// The single texel of a 1×1 texture that covers the whole target, and the RGB expected after it is
// added onto the clear colour 0x402010.
struct BlendCase {
    uint32_t texel;
    uint32_t expected;
};

class AdditiveQuad : public DeviceTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(AdditiveQuad, AddsTheTextureToThePicture) {
    IDirect3DTexture9* texture = Texture(1, 1, {GetParam().texel});
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff402010, 1.0f, 0);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // With both factors set to ONE, each channel becomes source plus destination, capped at 255,
    // and neither alpha matters: 0x303030 + 0x402010 = 0x705040.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetTexture(0, texture);
    D3DMATRIX world = Translation(0, 0, 0.5f);
    device->SetTransform(D3DTS_WORLD, &world);
    ASSERT_EQ(Draw(GameQuad(2, 2), 0x142, D3DPT_TRIANGLESTRIP, 2), D3D_OK);
    EXPECT_EQ(PixelAt(32, 32), GetParam().expected);
    texture->Release();
}

INSTANTIATE_TEST_SUITE_P(Cases, AdditiveQuad,
                         ::testing::Values(BlendCase{0xff000000, 0x402010},    // black leaves it
                                           BlendCase{0x00000000, 0x402010},    // whatever its alpha
                                           BlendCase{0xffffffff, 0xffffff},    // white saturates
                                           BlendCase{0xff303030, 0x705040}));  // sums

// The depth buffer starts at 1.0. Red at 0.25 passes, then green at 0.75 fails against the stored
// 0.25. Blue at 0.25 passes because equal depth is accepted. With ZENABLE off, green draws over
// blue whatever its depth.
TEST_F(DeviceTest, DepthTestKeepsTheNearerSurfaceAndLetsEqualDepthThrough) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    auto square = [](float z, D3DCOLOR c) {
        std::vector<ColorVertex> q = GameQuad(2, 2);
        for (ColorVertex& v : q) {
            v.z = z;
            v.diffuse = c;
        }
        return q;
    };
    Draw(square(0.25f, 0xffff0000), 0x142, D3DPT_TRIANGLESTRIP, 2);
    Draw(square(0.75f, 0xff00ff00), 0x142, D3DPT_TRIANGLESTRIP, 2);
    EXPECT_EQ(PixelAt(32, 32), 0xff0000u) << "farther surface hidden";
    Draw(square(0.25f, 0xff0000ff), 0x142, D3DPT_TRIANGLESTRIP, 2);
    EXPECT_EQ(PixelAt(32, 32), 0x0000ffu) << "equal depth passes (less or equal)";
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    Draw(square(0.75f, 0xff00ff00), 0x142, D3DPT_TRIANGLESTRIP, 2);
    EXPECT_EQ(PixelAt(32, 32), 0x00ff00u) << "no depth test";
    // Outside 0..1 nothing is drawn.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    // The test turns depth back on and resets both buffers, so the last check is about clipping,
    // not comparison.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    Draw(square(-0.1f, 0xffff0000), 0x142, D3DPT_TRIANGLESTRIP, 2);
    // A quad at z = -0.1 lies before the near plane and is clipped away, so the black clear colour
    // remains.
    EXPECT_EQ(PixelAt(32, 32), 0u) << "in front of the near plane";
}

TEST_F(DeviceTest, DepthClearValueDecidesWhatIsDrawn) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 0.5f, 0);
    std::vector<ColorVertex> q = GameQuad(2, 2);
    for (ColorVertex& v : q) v.z = 0.6f;
    Draw(q, 0x142, D3DPT_TRIANGLESTRIP, 2);
    // The quad at 0.6 is farther than the cleared 0.5, so nothing of its white is drawn.
    EXPECT_EQ(PixelAt(32, 32), 0u);
    // Clearing the target alone keeps the depth buffer.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1.0f, 0);
    Draw(q, 0x142, D3DPT_TRIANGLESTRIP, 2);
    // D3DCLEAR_TARGET alone leaves the stored 0.5 in place, and the 1.0 passed to that clear has
    // no effect, so the quad is still hidden.
    EXPECT_EQ(PixelAt(32, 32), 0u);
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    Draw(q, 0x142, D3DPT_TRIANGLESTRIP, 2);
    // The quad at 0.6 passes only once the depth buffer holds 1.0, and it shows its white vertex
    // colour.
    EXPECT_EQ(PixelAt(32, 32), 0xffffffu);
}

TEST_F(DeviceTest, ClearFillsTheTargetWithItsColour) {
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff0000ff, 1.0f, 0), D3D_OK);
    std::vector<uint32_t> pixels = Pixels();
    // Pixels() keeps the alpha byte, which is why it reports 0xff0000ff where PixelAt gives
    // 0x0000ff.
    EXPECT_EQ(pixels.front(), 0xff0000ffu);
    EXPECT_EQ(pixels.back(), 0xff0000ffu);
    // A rectangle counts from the top-left corner.
    D3DRECT rect = {0, 0, 8, 4};
    ASSERT_EQ(device->Clear(1, &rect, D3DCLEAR_TARGET, 0xffff0000, 1.0f, 0), D3D_OK);
    // A D3DRECT's right and bottom edges are exclusive: {0, 0, 8, 4} covers columns 0..7 and rows
    // 0..3, so (8, 3) and (7, 4) keep the blue.
    EXPECT_EQ(PixelAt(7, 3), 0xff0000u);
    EXPECT_EQ(PixelAt(8, 3), 0x0000ffu);
    EXPECT_EQ(PixelAt(7, 4), 0x0000ffu);
}

// Every row must fail with D3DERR_INVALIDCALL. The message streams the row's flags so that a
// failing row can be told apart.
TEST_F(DeviceTest, ClearRefusesWhatTheDeviceLacks) {
    struct Case {
        DWORD count;
        bool rects;
        DWORD flags;
        float z;
    } cases[] = {
        {0, false, 0, 1.0f},                 // nothing to clear
        {0, false, D3DCLEAR_STENCIL, 1.0f},  // no stencil buffer
        {1, false, D3DCLEAR_TARGET, 1.0f},   // a count without rectangles
        {0, false, D3DCLEAR_ZBUFFER, 2.0f},  // depth outside 0..1
    };
    for (const Case& c : cases) {
        D3DRECT rect = {0, 0, 1, 1};
        // rects is false in every row, so the rectangle is never passed. The third row depends on
        // this to pair a count of 1 with a null pointer.
        EXPECT_EQ(device->Clear(c.count, c.rects ? &rect : nullptr, c.flags, 0, c.z, 0), D3DERR_INVALIDCALL)
            << c.flags;
    }
}

}  // namespace
}  // namespace d3d9test
