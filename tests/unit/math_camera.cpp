// The look-at view and the perspective projection.
#include <cmath>
#include <cstring>
#include <memory>
#include <gtest/gtest.h>
#include "game/records.h"
#include "math/vecmath.h"

namespace {

// A quarter of pi as a float; half of it gives the cot(pi/8) = 2.4142134 that the projection cases
// expect in _22 and, scaled, in _11.
const float kFieldOfView = 0.7853982f;

// The tolerance is relative to entries above 1: "to five figures".
void ExpectMatrix(const D3DMATRIX& m, const float (&expected)[16], float tolerance) {
    // Index i walks the matrix row by row: i / 4 is the row and i % 4 the column, so i = 14 is
    // entry _43 and the failure label prints "_43".
    for (int i = 0; i < 16; i++) {
        // The allowed error grows with the entry's size: 69.997 at tolerance 1e-5 may be off by
        // about 7e-4, while entries of magnitude 1 or less keep the bare tolerance. A tolerance of
        // 0 demands an exact match.
        float scale = std::fabs(expected[i]) > 1 ? std::fabs(expected[i]) : 1;
        EXPECT_NEAR(m.m[i / 4][i % 4], expected[i], tolerance * scale) << "_" << i / 4 + 1 << i % 4 + 1;
    }
}

// One camera case: BuildViewMatrix is given eye and lookAt, and the whole 4 x 4 result is compared
// against expected under tolerance.
struct ViewCase {
    const char* name;
    D3DXVECTOR3 eye;
    D3DXVECTOR3 lookAt;
    float expected[16];
    float tolerance;
};

TEST(BuildViewMatrix, Cases) {
    // Start-up trace: lookAt - eye = (0, -0.707, 70.707), which normalizes to about (0,
    // -0.0099985, 0.99995) and fills the third column. _43 = -forward . eye = 0.99995 * 70, which
    // is about 69.997. In "straight down" right and upward both come out zero, leaving only
    // forward and _43 = 2. In "at the eye" forward is zero and only world up survives, giving _22
    // = 1 and _42 = -2.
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
        // Turned half right, level: forward (1, 0, 1)/sqrt 2, right (1, 0, -1)/sqrt 2.
        {"turned half right", {2, 3, 4}, {3, 3, 5},
         {0.7071068f, 0, 0.7071068f, 0,  0, 1, 0, 0,  -0.7071068f, 0, 0.7071068f, 0,
          1.4142136f, -3, -4.2426407f, 1},
         1e-6f},
        // Along (1, 1, 1): forward (1, 1, 1)/sqrt 3, upward (-1, 2, -1)/sqrt 6,
        // right (1, 0, -1)/sqrt 2; row 4 is -(right, upward, forward) . (1, 2, 3).
        {"up and across", {1, 2, 3}, {2, 3, 4},
         {0.7071068f, -0.4082483f, 0.5773503f, 0,  0, 0.8164966f, 0.5773503f, 0,
          -0.7071068f, -0.4082483f, 0.5773503f, 0,  1.4142136f, 0, -3.4641016f, 1},
         1e-6f},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A zeroed record, so every field the call does not write has a known value.
        PlayerState player = {};
        player.eye = c.eye;
        // The view is built from player.eye and written into player.viewMatrix; nothing is
        // returned.
        BuildViewMatrix(player, c.lookAt);
        ExpectMatrix(player.viewMatrix, c.expected, c.tolerance);
    }
}

// The matrix is a stored result: moving the eye after the call must leave viewMatrix byte for byte
// as it was.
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
    // The copy is taken before the call. Giving it the new viewMatrix afterwards means any
    // remaining byte difference lies in some other field.
    PlayerState copy = player;
    BuildViewMatrix(player, D3DXVECTOR3(0, -0.707f, 0.707f));
    copy.viewMatrix = player.viewMatrix;
    EXPECT_EQ(0, std::memcmp(&copy, &player, sizeof(PlayerState)));
}

// Height comes before width, in the order NewPerspectiveMatrix takes them.
struct ProjectionCase {
    const char* name;
    float fieldOfView, nearDistance, farDistance;
    DWORD height, width;
    float expected[16];
};

// yScale is cot(fov / 2): cot(pi/8) = 2.4142134, cot 0.5 = 1.8304877; _11 is yScale
// times height / width; _33 = far / (far - near); _43 = -far * near / (far - near).
TEST(NewPerspectiveMatrix, Cases) {
    // Worked numbers: 2.4142134 * 480 / 640 = 1.8106601, 300 / 250 = 1.2, -300 * 50 / 250 = -60.
    // With one radian and 300 / 400 the entries are 1.3728658, 1.1 and -11. At 200 / 100, _11
    // doubles yScale to 4.8284268.
    const ProjectionCase cases[] = {
        {"start-up, 640 x 480", kFieldOfView, 50, 300, 480, 640,
         {1.8106601f, 0, 0, 0,  0, 2.4142134f, 0, 0,  0, 0, 1.2f, 1,  0, 0, -60, 0}},
        {"one radian, 400 x 300, near 10, far 110", 1.0f, 10, 110, 300, 400,
         {1.3728658f, 0, 0, 0,  0, 1.8304877f, 0, 0,  0, 0, 1.1f, 1,  0, 0, -11, 0}},
        {"taller than wide", kFieldOfView, 50, 300, 200, 100,
         {4.8284268f, 0, 0, 0,  0, 2.4142134f, 0, 0,  0, 0, 1.2f, 1,  0, 0, -60, 0}},
    };
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The matrix is returned on the heap, and the test owns it and frees it with delete.
        std::unique_ptr<D3DMATRIX> m(NewPerspectiveMatrix(c.fieldOfView, c.nearDistance, c.farDistance,
                                                          c.height, c.width));
        // Stops this case before a null result would be dereferenced.
        ASSERT_TRUE(m);
        ExpectMatrix(*m, c.expected, 1e-6f);
        // Entries expected to be 0 must be exactly 0, not merely within the tolerance ExpectMatrix
        // allows.
        for (int i = 0; i < 16; i++) {
            if (c.expected[i] == 0) {
                EXPECT_EQ(m->m[i / 4][i % 4], 0.0f) << "_" << i / 4 + 1 << i % 4 + 1 << " exactly";
            }
        }
    }
}

TEST(NewPerspectiveMatrix, SquareViewScalesAlike) {
    std::unique_ptr<D3DMATRIX> m(NewPerspectiveMatrix(kFieldOfView, 50, 300, 400, 400));
    // Exact equality: when height equals width the aspect factor must leave _11 exactly equal to
    // yScale.
    EXPECT_EQ(m->_11, m->_22);
}

TEST(NewPerspectiveMatrix, NearAndFarMapToZeroAndOne) {
    std::unique_ptr<D3DMATRIX> m(NewPerspectiveMatrix(kFieldOfView, 50, 300, 480, 640));
    for (float depth : {50.0f, 300.0f}) {
        // A view-space point at this depth gives z' = depth * _33 + _43 and w = depth * _34. At 50
        // that is (60 - 60) / 50 = 0, and at 300 it is (360 - 60) / 300 = 1.
        float z = depth * m->_33 + m->_43;
        float w = depth * m->_34;
        EXPECT_NEAR(z / w, depth == 50.0f ? 0.0f : 1.0f, 1e-6f);
    }
}

}  // namespace
