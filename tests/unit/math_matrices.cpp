// The identity and the setters. Each setter starts from a matrix of sixteen
// different values, so a stray write of 0 or 1 into an entry it must keep shows,
// and every entry is checked: those it writes against numbers worked out by hand,
// the others against what they held.
#include <cmath>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include "math/vecmath.h"

namespace {

// Entry _rc holds r.c plus 10 (11.1, 11.2, ... 14.4): no 0, no 1, no two alike.
D3DMATRIX Junk() {
    D3DMATRIX m;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) m.m[r][c] = 10.0f + (r + 1) + (c + 1) / 10.0f;
    return m;
}

// Entries by their names: 11 for _11, 43 for _43.
using Entries = std::map<int, float>;

struct SetterCase {
    const char* name;
    std::function<void(D3DMATRIX&)> set;
    Entries written;
};

// cos 0.5 = 0.87758256, sin 0.5 = 0.47942554; cos -2 = -0.41614684, sin -2 = -0.90929743.
// At the 32-bit quarter turn 1.5707964 (a little past pi/2) the cosine is -4.3711388e-8.
TEST(MatrixSetters, WriteTheirEntriesAndKeepTheOtherTwelve) {
    const float quarterTurn = 1.5707964f;
    const SetterCase cases[] = {
        {"rotation about Y by 0.5", [](D3DMATRIX& m) { SetMatrixRotationY(m, 0.5f); },
         {{11, 0.87758256f}, {13, -0.47942554f}, {31, 0.47942554f}, {33, 0.87758256f}}},
        {"rotation about Y by -2", [](D3DMATRIX& m) { SetMatrixRotationY(m, -2.0f); },
         {{11, -0.41614684f}, {13, 0.90929743f}, {31, -0.90929743f}, {33, -0.41614684f}}},
        {"rotation about Y by 0", [](D3DMATRIX& m) { SetMatrixRotationY(m, 0.0f); },
         {{11, 1}, {13, 0}, {31, 0}, {33, 1}}},
        {"rotation about Y by a quarter turn", [=](D3DMATRIX& m) { SetMatrixRotationY(m, quarterTurn); },
         {{11, -4.3711388e-8f}, {13, -1}, {31, 1}, {33, -4.3711388e-8f}}},
        {"rotation about X by 0.5", [](D3DMATRIX& m) { SetMatrixRotationX(m, 0.5f); },
         {{22, 0.87758256f}, {23, 0.47942554f}, {32, -0.47942554f}, {33, 0.87758256f}}},
        {"rotation about X by -2", [](D3DMATRIX& m) { SetMatrixRotationX(m, -2.0f); },
         {{22, -0.41614684f}, {23, -0.90929743f}, {32, 0.90929743f}, {33, -0.41614684f}}},
        {"translation", [](D3DMATRIX& m) { SetMatrixTranslation(m, 5, -15, 7); },
         {{41, 5}, {42, -15}, {43, 7}}},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        const D3DMATRIX before = Junk();
        D3DMATRIX m = before;
        c.set(m);
        for (int r = 0; r < 4; r++) {
            for (int col = 0; col < 4; col++) {
                int name = 10 * (r + 1) + (col + 1);
                auto written = c.written.find(name);
                if (written == c.written.end()) {
                    EXPECT_EQ(m.m[r][col], before.m[r][col]) << "_" << name << " must be kept";
                } else {
                    EXPECT_FLOAT_EQ(m.m[r][col], written->second) << "_" << name;
                }
            }
        }
    }
}

// The quarter turn's cosine is not rounded to 0: the entry is the float nearest
// to -4.3711388e-8 itself, not merely something small.
TEST(MatrixSetters, QuarterTurnCosineIsNotZero) {
    D3DMATRIX m = Junk();
    SetMatrixRotationY(m, 1.5707964f);
    EXPECT_NE(m._11, 0.0f);
    EXPECT_NEAR(m._11, -4.3711388e-8f, 1e-14f);
    EXPECT_EQ(m._33, m._11);
}

// A point turned by the game's setter with a translation placed before it: the
// model turns about its own vertical axis, then moves there. Turning (0, 0, 1) by
// 0.5 takes it to (sin 0.5, 0, cos 0.5); +X goes towards -Z.
TEST(MatrixSetters, RotationAboutYTurnsPlusZTowardsPlusX) {
    D3DMATRIX m = IdentityMatrix();
    m._41 = 5;
    m._42 = -15;
    m._43 = 7;
    SetMatrixRotationY(m, 0.5f);
    struct {
        float x, y, z;
        float expectedX, expectedY, expectedZ;
    } points[] = {
        {0, 0, 1, 5 + 0.47942554f, -15, 7 + 0.87758256f},
        {1, 0, 0, 5 + 0.87758256f, -15, 7 - 0.47942554f},
        {0, 2, 0, 5, -13, 7},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
        EXPECT_FLOAT_EQ(p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41, p.expectedX);
        EXPECT_FLOAT_EQ(p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42, p.expectedY);
        EXPECT_FLOAT_EQ(p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43, p.expectedZ);
    }
}

TEST(IdentityMatrix, ExactOnesAndZeros) {
    D3DMATRIX m = IdentityMatrix();
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) EXPECT_EQ(m.m[r][c], r == c ? 1.0f : 0.0f) << r << c;
}

}  // namespace
