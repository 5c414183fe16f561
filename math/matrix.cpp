// The identity and the three setters. A setter writes only its own entries,
// so it combines with a translation the caller places itself, in either order.
#include <cmath>
#include "math/vecmath.h"

D3DMATRIX IdentityMatrix() {
    D3DMATRIX m;
    for (int row = 0; row < 4; row++) {
        for (int column = 0; column < 4; column++) {
            m.m[row][column] = row == column ? 1.0f : 0.0f;
        }
    }
    return m;
}

void SetMatrixTranslation(D3DMATRIX& m, float x, float y, float z) {
    m._41 = x;
    m._42 = y;
    m._43 = z;
}

void SetMatrixRotationX(D3DMATRIX& m, float angle) {
    float c = (float)std::cos((double)angle);
    float s = (float)std::sin((double)angle);
    m._22 = c;
    m._23 = s;
    m._32 = -s;
    m._33 = c;
}

// A positive angle turns +Z towards +X: the left-handed turn about Y.
void SetMatrixRotationY(D3DMATRIX& m, float angle) {
    float c = (float)std::cos((double)angle);
    float s = (float)std::sin((double)angle);
    m._11 = c;
    m._13 = -s;
    m._31 = s;
    m._33 = c;
}
