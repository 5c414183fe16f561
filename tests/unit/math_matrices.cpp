// The identity and the setters: which entries each one writes, and which it keeps.
#include <cmath>
#include <gtest/gtest.h>
#include "math/vecmath.h"

namespace {

D3DMATRIX Filled(float value) {
    D3DMATRIX m;
    for (int i = 0; i < 16; i++) m.m[i / 4][i % 4] = value;
    return m;
}

TEST(IdentityMatrix, ExactOnesAndZeros) {
    D3DMATRIX m = IdentityMatrix();
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) EXPECT_EQ(m.m[r][c], r == c ? 1.0f : 0.0f) << r << c;
}

TEST(SetMatrixRotationY, AngleZeroTouchesOnlyItsFourEntries) {
    D3DMATRIX m = Filled(7);
    SetMatrixRotationY(m, 0.0f);
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            float expected = 7;
            if ((r == 0 && c == 0) || (r == 2 && c == 2)) expected = 1;
            if ((r == 0 && c == 2) || (r == 2 && c == 0)) expected = 0;
            EXPECT_EQ(m.m[r][c], expected) << r << c;
        }
    }
}

TEST(SetMatrixRotationY, QuarterTurnKeepsTheCosineResidue) {
    D3DMATRIX m = IdentityMatrix();
    const float quarter = (float)(M_PI / 2);
    SetMatrixRotationY(m, quarter);
    EXPECT_EQ(m._13, -1.0f);
    EXPECT_EQ(m._31, 1.0f);
    EXPECT_EQ(m._11, (float)std::cos((double)quarter));
    EXPECT_NE(m._11, 0.0f);
    EXPECT_NEAR(m._11, -4.37e-8f, 1e-9f);
    EXPECT_EQ(m._33, m._11);
}

TEST(SetMatrixRotationY, TurnsPlusZTowardsPlusX) {
    D3DMATRIX m = IdentityMatrix();
    SetMatrixRotationY(m, 0.5f);
    // (0, 0, 1) x M = row 3.
    EXPECT_GT(m._31, 0.0f);
    EXPECT_FLOAT_EQ(m._31, std::sin(0.5f));
    EXPECT_FLOAT_EQ(m._33, std::cos(0.5f));
}

TEST(SetMatrixRotationY, KeepsATranslationPlacedBefore) {
    D3DMATRIX m = IdentityMatrix();
    m._41 = 5; m._42 = -15; m._43 = 7;
    SetMatrixRotationY(m, 1.0f);
    EXPECT_EQ(m._41, 5.0f);
    EXPECT_EQ(m._42, -15.0f);
    EXPECT_EQ(m._43, 7.0f);
    EXPECT_EQ(m._22, 1.0f);
}

TEST(SetMatrixRotationX, WritesItsFourEntries) {
    D3DMATRIX m = Filled(7);
    SetMatrixRotationX(m, 0.5f);
    EXPECT_FLOAT_EQ(m._22, std::cos(0.5f));
    EXPECT_FLOAT_EQ(m._23, std::sin(0.5f));
    EXPECT_FLOAT_EQ(m._32, -std::sin(0.5f));
    EXPECT_FLOAT_EQ(m._33, std::cos(0.5f));
    EXPECT_EQ(m._11, 7.0f);
    EXPECT_EQ(m._44, 7.0f);
}

TEST(SetMatrixTranslation, FillsTheFourthRow) {
    D3DMATRIX m = IdentityMatrix();
    SetMatrixTranslation(m, 5, -15, 7);
    D3DMATRIX expected = IdentityMatrix();
    expected._41 = 5; expected._42 = -15; expected._43 = 7;
    for (int i = 0; i < 16; i++) EXPECT_EQ(m.m[i / 4][i % 4], expected.m[i / 4][i % 4]) << i;
}

}  // namespace
