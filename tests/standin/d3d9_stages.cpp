// The device's defaults for what the game never sets: sampling (nearest texel,
// coordinates that wrap in u and v), texture stage 0 (colour = texture x diffuse,
// alpha = the texture's), and the blend and alpha-test states around the game's
// additive quads; culling by each draw's own state.
#include "standin/d3d9_support.h"

namespace d3d9test {
namespace {

// A quad over the whole view, its texture coordinates running 0..uMax left to
// right and 0..vMax top to bottom; pixel (x, y) samples (x uMax / 64, y vMax / 64).
std::vector<ColorVertex> ViewQuad(float uMax, float vMax, D3DCOLOR diffuse = 0xffffffff) {
    return {{-1, -1, 0.5f, diffuse, 0, vMax},
            {-1, 1, 0.5f, diffuse, 0, 0},
            {1, -1, 0.5f, diffuse, uMax, vMax},
            {1, 1, 0.5f, diffuse, uMax, 0}};
}

struct SampleCase {
    const char* name;
    UINT width, height;
    std::vector<uint32_t> texels;  // rows top first
    float uMax, vMax;
    std::vector<std::pair<int, int>> at;  // pixels read
    std::vector<uint32_t> expected;       // their colours
};

class Sampling : public DeviceTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(Sampling, TakesTheNearestTexelAndWraps) {
    const SampleCase& c = GetParam();
    IDirect3DTexture9* texture = Texture(c.width, c.height, c.texels);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTexture(0, texture);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    ASSERT_EQ(Draw(ViewQuad(c.uMax, c.vMax), 0x142, D3DPT_TRIANGLESTRIP, 2), D3D_OK);
    for (size_t i = 0; i < c.at.size(); ++i)
        EXPECT_EQ(PixelAt(c.at[i].first, c.at[i].second), c.expected[i])
            << c.name << " at " << c.at[i].first << "," << c.at[i].second;
    device->SetTexture(0, nullptr);
    texture->Release();
}

const uint32_t kBlack = 0xff000000, kWhite = 0xffffffff;

INSTANTIATE_TEST_SUITE_P(
    Cases, Sampling,
    ::testing::Values(
        // u = 0.375 and 0.625 fall in the first and the second texel: a linear
        // filter would give 64 and 191 there.
        SampleCase{"magnified: the nearest texel", 2, 1, {kBlack, kWhite}, 1, 1, {{24, 8}, {40, 8}},
                   {0x000000, 0xffffff}},
        // u = 1.25 wraps to 0.25, 1.75 to 0.75; clamping would give white, mirroring
        // white then black.
        SampleCase{"u wraps", 2, 1, {kBlack, kWhite}, 2, 1, {{8, 8}, {24, 8}, {40, 8}, {56, 8}},
                   {0x000000, 0xffffff, 0x000000, 0xffffff}},
        SampleCase{"v wraps", 1, 2, {kBlack, kWhite}, 1, 2, {{8, 8}, {8, 24}, {8, 40}, {8, 56}},
                   {0x000000, 0xffffff, 0x000000, 0xffffff}}),
    [](const ::testing::TestParamInfo<SampleCase>& info) { return "case" + std::to_string(info.index); });

struct StageCase {
    const char* name;
    bool textured;
    uint32_t texel;
    D3DCOLOR diffuse;
    uint32_t expected;  // 0xAARRGGBB as drawn, within 1 per channel
};

class StageZero : public DeviceTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StageZero, ModulatesColourAndTakesTheTexturesAlpha) {
    const StageCase& c = GetParam();
    IDirect3DTexture9* texture = c.textured ? Texture(1, 1, {c.texel}) : nullptr;
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTexture(0, texture);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
    ASSERT_EQ(Draw(ViewQuad(1, 1, c.diffuse), 0x142, D3DPT_TRIANGLESTRIP, 2), D3D_OK);
    const uint32_t p = Pixels()[32 * kSize + 32];
    for (int shift : {24, 16, 8, 0})
        EXPECT_NEAR(static_cast<int>((p >> shift) & 0xff), static_cast<int>((c.expected >> shift) & 0xff), 1)
            << c.name << ", bits " << shift;
    device->SetTexture(0, nullptr);
    if (texture) texture->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageZero,
    ::testing::Values(
        // 0xff x 0x80 / 255 = 0x80, 0x80 x 0x80 / 255 = 0x40, 0x20 x 0x80 / 255 = 0x10.
        StageCase{"texture x diffuse, the texture's alpha", true, 0x40ff8020, 0x80808080, 0x40804010},
        StageCase{"untextured: the diffuse colour and alpha", false, 0, 0x80ff8040, 0x80ff8040}),
    [](const ::testing::TestParamInfo<StageCase>& info) { return "case" + std::to_string(info.index); });

struct BlendStateCase {
    const char* name;
    void (*states)(IDirect3DDevice9*);
    uint32_t texel;
    uint32_t expected;  // over 0x402010
};

class BlendStates : public DeviceTest, public ::testing::WithParamInterface<BlendStateCase> {};

TEST_P(BlendStates, DrawOverThePicture) {
    const BlendStateCase& c = GetParam();
    IDirect3DTexture9* texture = Texture(1, 1, {c.texel});
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    c.states(device);
    device->SetTexture(0, texture);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff402010, 1.0f, 0);
    ASSERT_EQ(Draw(ViewQuad(1, 1), 0x142, D3DPT_TRIANGLESTRIP, 2), D3D_OK);
    EXPECT_EQ(PixelAt(32, 32), c.expected) << c.name;
    device->SetTexture(0, nullptr);
    texture->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlendStates,
    ::testing::Values(
        BlendStateCase{"no blending by default: the texel replaces", [](IDirect3DDevice9*) {}, 0xff303030,
                       0x303030},
        // Blend factors default to ONE and ZERO.
        BlendStateCase{"blending on with the default factors replaces",
                       [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE); }, 0xff303030,
                       0x303030},
        // What the game's quads leave behind: factors ONE and ONE, blending off.
        BlendStateCase{"additive factors with blending off replace",
                       [](IDirect3DDevice9* d) {
                           d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
                           d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
                           d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
                           d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
                           d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
                       },
                       0xff303030, 0x303030},
        // The alpha test compares with D3DCMP_ALWAYS by default: alpha 0 passes.
        BlendStateCase{"alpha test on with its default function",
                       [](IDirect3DDevice9* d) { d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE); }, 0x00303030,
                       0x303030}),
    [](const ::testing::TestParamInfo<BlendStateCase>& info) { return "case" + std::to_string(info.index); });

struct CullSequenceCase {
    const char* name;
    DWORD before, cullMode;
    bool clockwiseShown, counterClockwiseShown;
};

class CullSequence : public DeviceTest, public ::testing::WithParamInterface<CullSequenceCase> {};

// Each draw culls by the state it is drawn with, whatever the draw before it had.
TEST_P(CullSequence, EachDrawCullsByItsOwnState) {
    const CullSequenceCase& c = GetParam();
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    const D3DCOLOR red = 0xffff0000;
    // Left half clockwise on the screen, right half counter-clockwise.
    std::vector<ColorVertex> v = {{-0.9f, -0.9f, 0.5f, red, 0, 0}, {-0.9f, 0.9f, 0.5f, red, 0, 0},
                                  {-0.1f, -0.9f, 0.5f, red, 0, 0}, {0.1f, -0.9f, 0.5f, red, 0, 0},
                                  {0.9f, -0.9f, 0.5f, red, 0, 0},  {0.1f, 0.9f, 0.5f, red, 0, 0}};
    device->SetRenderState(D3DRS_CULLMODE, c.before);
    ASSERT_EQ(Draw(v, 0x142, D3DPT_TRIANGLELIST, 2), D3D_OK);
    device->SetRenderState(D3DRS_CULLMODE, c.cullMode);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    ASSERT_EQ(Draw(v, 0x142, D3DPT_TRIANGLELIST, 2), D3D_OK);
    EXPECT_EQ(PixelAt(10, 50) == 0xff0000u, c.clockwiseShown) << c.name;
    EXPECT_EQ(PixelAt(40, 50) == 0xff0000u, c.counterClockwiseShown) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CullSequence,
    ::testing::Values(CullSequenceCase{"CW after none", D3DCULL_NONE, D3DCULL_CW, false, true},
                      CullSequenceCase{"CCW after none", D3DCULL_NONE, D3DCULL_CCW, true, false},
                      CullSequenceCase{"none after CW", D3DCULL_CW, D3DCULL_NONE, true, true},
                      CullSequenceCase{"CCW after CW", D3DCULL_CW, D3DCULL_CCW, true, false}),
    [](const ::testing::TestParamInfo<CullSequenceCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace d3d9test
