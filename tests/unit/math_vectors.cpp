// The vector operations, case by case.
#include <gtest/gtest.h>
#include "math/vecmath.h"

namespace {

// EXPECT_FLOAT_EQ accepts results within four units in the last place, so rounded quotients such
// as 2 / 7 still match.
void ExpectVector(D3DXVECTOR3 actual, float x, float y, float z) {
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
    EXPECT_FLOAT_EQ(actual.z, z);
}

struct NormalizeCase {
    D3DXVECTOR3 v;
    D3DXVECTOR3 expected;
};

TEST(NormalizeVector, Cases) {
    const NormalizeCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{3, 0, -4}, {0.6f, 0, -0.8f}},
        {{0, 0, 1e-30f}, {0, 0, 1}},   // squares summed in double: not taken for zero
        {{0, 2, 0}, {0, 1, 0}},
        {{-5, 0, 0}, {-1, 0, 0}},
        {{2, -3, 6}, {0.2857143f, -0.42857143f, 0.85714287f}},  // length 7
    };
    for (const NormalizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << ", " << c.v.y << ", " << c.v.z);
        ExpectVector(NormalizeVector(c.v), c.expected.x, c.expected.y, c.expected.z);
    }
}

TEST(NormalizeVector, TinyVectorIsDividedByItsLength) {
    // 1e-20 squared underflows a float; the length is still 1e-20.
    D3DXVECTOR3 n = NormalizeVector(D3DXVECTOR3(1e-20f, 0, 0));
    EXPECT_FLOAT_EQ(n.x, 1.0f);
}

TEST(CrossVectors, FollowsTheArgumentOrder) {
    ExpectVector(CrossVectors(D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0)), 0, 0, 1);
    ExpectVector(CrossVectors(D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(1, 0, 0)), 0, 0, -1);
    // (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
    ExpectVector(CrossVectors(D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(4, 5, 6)), -3, 6, -3);
}

TEST(SubtractVectors, ComponentWise) {
    ExpectVector(SubtractVectors(D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(4, -5, 6)), -3, 7, -3);
}

TEST(ScaleVector, ScalarComesFirst) {
    ExpectVector(ScaleVector(2, D3DXVECTOR3(1, -2, 3)), 2, -4, 6);
}

TEST(DotVectors, SumsTheProducts) {
    // 4 - 10 + 18 = 12, which is exact in float, so plain equality is used.
    EXPECT_EQ(DotVectors(D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(4, -5, 6)), 12.0f);
}

}  // namespace
