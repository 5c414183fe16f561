// The look-at view and the perspective projection.
#include <cmath>
#include <cstring>
#include <memory>
#include <gtest/gtest.h>
#include "game/records.h"
#include "math/vecmath.h"

namespace {

const float kFieldOfView = 0.7853982f;

// The tolerance is relative to entries above 1: "to five figures".
void ExpectMatrix(const D3DMATRIX& m, const float (&expected)[16], float tolerance) {
    for (int i = 0; i < 16; i++) {
        float scale = std::fabs(expected[i]) > 1 ? std::fabs(expected[i]) : 1;
        EXPECT_NEAR(m.m[i / 4][i % 4], expected[i], tolerance * scale) << "_" << i / 4 + 1 << i % 4 + 1;
    }
}

struct ViewCase {
    const char* name;
    D3DXVECTOR3 eye;
    D3DXVECTOR3 lookAt;
    float expected[16];
    float tolerance;
};

TEST(BuildViewMatrix, Cases) {
    const ViewCase cases[] = {
        {"start-up camera", {0, 0, -70}, {0, -0.707f, 0.707f},
         {1, 0, 0, 0,  0, 0.99995f, -0.0099985f, 0,  0, 0.0099985f, 0.99995f, 0,  0, 0.69990f, 69.997f, 1},
         1e-5f},
        {"pulled back", {0, 0, -90}, {0, -0.707f, 0.707f},
         {1, 0, 0, 0,  0, 0.99997f, -0.0077941f, 0,  0, 0.0077941f, 0.99997f, 0,  0, 0.70147f, 89.997f, 1},
         1e-5f},
        {"straight down", {1, 2, 3}, {1, -2, 3},
         {0, 0, 0, 0,  0, 0, -1, 0,  0, 0, 0, 0,  0, 0, 2, 1}, 0},
        {"at the eye", {1, 2, 3}, {1, 2, 3},
         {0, 0, 0, 0,  0, 1, 0, 0,  0, 0, 0, 0,  0, -2, 0, 1}, 0},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState player = {};
        player.eye = c.eye;
        BuildViewMatrix(player, c.lookAt);
        ExpectMatrix(player.viewMatrix, c.expected, c.tolerance);
    }
}

TEST(BuildViewMatrix, ReadsTheEyeAtTheCall) {
    PlayerState player = {};
    player.eye = D3DXVECTOR3(0, 0, -70);
    BuildViewMatrix(player, D3DXVECTOR3(0, -0.707f, 0.707f));
    D3DMATRIX before = player.viewMatrix;
    player.eye.z = -90;
    EXPECT_EQ(0, std::memcmp(&before, &player.viewMatrix, sizeof(D3DMATRIX)));
}

TEST(BuildViewMatrix, TouchesNoOtherField) {
    PlayerState player = {};
    player.eye = D3DXVECTOR3(0, 0, -70);
    player.worldMatrix = IdentityMatrix();
    player.speed = 3;
    PlayerState copy = player;
    BuildViewMatrix(player, D3DXVECTOR3(0, -0.707f, 0.707f));
    copy.viewMatrix = player.viewMatrix;
    EXPECT_EQ(0, std::memcmp(&copy, &player, sizeof(PlayerState)));
}

TEST(NewPerspectiveMatrix, StartUpProjection) {
    std::unique_ptr<D3DMATRIX> m(NewPerspectiveMatrix(kFieldOfView, 50, 300, 480, 640));
    ASSERT_TRUE(m);
    const float expected[16] = {1.8106601f, 0, 0, 0,  0, 2.4142134f, 0, 0,  0, 0, 1.2f, 1,  0, 0, -60, 0};
    ExpectMatrix(*m, expected, 0);
}

TEST(NewPerspectiveMatrix, SquareViewScalesAlike) {
    std::unique_ptr<D3DMATRIX> m(NewPerspectiveMatrix(kFieldOfView, 50, 300, 400, 400));
    EXPECT_EQ(m->_11, m->_22);
}

TEST(NewPerspectiveMatrix, NearAndFarMapToZeroAndOne) {
    std::unique_ptr<D3DMATRIX> m(NewPerspectiveMatrix(kFieldOfView, 50, 300, 480, 640));
    for (float depth : {50.0f, 300.0f}) {
        float z = depth * m->_33 + m->_43;
        float w = depth * m->_34;
        EXPECT_NEAR(z / w, depth == 50.0f ? 0.0f : 1.0f, 1e-6f);
    }
}

}  // namespace
