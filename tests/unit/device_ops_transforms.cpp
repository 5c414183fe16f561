// The transforms, the scene's light and the lighting states, as the device receives them.
#include <cstring>
#include <gtest/gtest.h>
#include "app/transforms.h"
#include "fakes/recording_device.h"
#include "game/records.h"
#include "math/vecmath.h"

namespace {

// Checks what the transform and lighting helpers send to a recording device, which logs each call
// with its numbers, matrix or light. Every helper takes the address of a device pointer, and the
// fixture's slot points at the one recording device, so all calls in a test land in a single log
// in call order.
class TransformsTest : public testing::Test {
protected:
    fakes::RecordingDevice device;
    IDirect3DDevice9* slot = &device;
};

// Compares raw bytes, so two matrices match only when every float has identical bits; 0.0f and
// -0.0f would count as different.
bool SameMatrix(const D3DMATRIX& a, const D3DMATRIX& b) { return std::memcmp(&a, &b, sizeof(D3DMATRIX)) == 0; }

// Each source matrix differs from identity in one distinct entry. A matrix sent to the wrong
// state, or the wrong matrix sent, fails the comparison, and the three calls must appear in the
// order the helpers were called.
TEST_F(TransformsTest, EachTransformGoesToItsState) {
    PlayerState player = {};
    player.viewMatrix = IdentityMatrix();
    player.viewMatrix._43 = 70;
    D3DMATRIX projection = IdentityMatrix();
    projection._34 = 1;
    D3DMATRIX world = IdentityMatrix();
    world._42 = -15;

    ApplyViewTransform(&player, &slot);
    ApplyProjectionTransform(&projection, &slot);
    ApplyWorldTransform(&world, &slot);

    auto calls = device.All("SetTransform");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0]->numbers[0], D3DTS_VIEW);
    EXPECT_TRUE(SameMatrix(calls[0]->matrix, player.viewMatrix));
    EXPECT_EQ(calls[1]->numbers[0], D3DTS_PROJECTION);
    EXPECT_TRUE(SameMatrix(calls[1]->matrix, projection));
    EXPECT_EQ(calls[2]->numbers[0], D3DTS_WORLD);
    EXPECT_TRUE(SameMatrix(calls[2]->matrix, world));
}

TEST_F(TransformsTest, FrameLightIsADirectionalLightOfColourTwo) {
    // The arguments read as light index 0, kind 2, red, green and blue of 2, the direction and a
    // range of 1000, the same order the kinds test uses.
    ConfigureLight(0, 2, 2, 2, 2, D3DXVECTOR3(0, -707, 707), 1000, &slot);
    const fakes::Call* call = device.Find("SetLight");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->numbers[0], 0);

    D3DLIGHT9 expected;
    // Zeroing the whole structure makes the memcmp also require every field the call leaves unset
    // to be zero, such as specular, ambient, attenuation and the cone angles.
    std::memset(&expected, 0, sizeof(expected));
    expected.Type = D3DLIGHT_DIRECTIONAL;
    expected.Diffuse.r = expected.Diffuse.g = expected.Diffuse.b = 2.0f;
    expected.Direction.x = 0;
    expected.Direction.y = -707;
    expected.Direction.z = 707;
    expected.Range = 1000;
    EXPECT_EQ(std::memcmp(&call->light, &expected, sizeof(D3DLIGHT9)), 0);
}

TEST_F(TransformsTest, LightKindsAndColours) {
    struct Case {
        BYTE kind;
        D3DLIGHTTYPE type;
    } cases[] = {{0, D3DLIGHT_POINT}, {1, D3DLIGHT_SPOT}, {2, D3DLIGHT_DIRECTIONAL},
                 {3, D3DLIGHT_DIRECTIONAL}, {255, D3DLIGHT_DIRECTIONAL}};
    // Kind 0 gives a point light and 1 a spot. Every other value, checked at 2, 3 and 255, falls
    // through to directional.
    for (const Case& c : cases) {
        ConfigureLight(5, c.kind, 255, 0, 7, D3DXVECTOR3(1, 2, 3), 9, &slot);
        // The test relies on SetLight being the last call ConfigureLight logs.
        const D3DLIGHT9& light = device.calls.back().light;
        EXPECT_EQ(light.Type, c.type) << int(c.kind);
        EXPECT_EQ(device.calls.back().numbers[0], 5);
        // Colours pass through unscaled, so 255 stays 255.0f rather than becoming 1, and diffuse
        // alpha is left at 0.
        EXPECT_EQ(light.Diffuse.r, 255.0f);
        EXPECT_EQ(light.Diffuse.g, 0.0f);
        EXPECT_EQ(light.Diffuse.b, 7.0f);
        EXPECT_EQ(light.Diffuse.a, 0.0f);
        EXPECT_EQ(light.Direction.x, 1.0f);
        EXPECT_EQ(light.Direction.z, 3.0f);
    }
}

TEST_F(TransformsTest, SceneLightingThenAmbient) {
    EnableSceneLighting(&slot, 0x00404040);
    // Exactly two render-state calls: lighting is switched on before the ambient colour is set.
    ASSERT_EQ(device.Names(), (std::vector<std::string>{"SetRenderState", "SetRenderState"}));
    EXPECT_EQ(device.calls[0].numbers, (std::vector<double>{D3DRS_LIGHTING, TRUE}));
    EXPECT_EQ(device.calls[1].numbers, (std::vector<double>{D3DRS_AMBIENT, 0x00404040}));
}

TEST_F(TransformsTest, SwitchOnLightEnablesThatIndex) {
    SwitchOnLight(3, &slot);
    EXPECT_EQ(device.Find("LightEnable")->numbers, (std::vector<double>{3, TRUE}));
}

}  // namespace
