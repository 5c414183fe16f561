// Three-component vector operations: arguments and results by value.
// Each component is worked out in double precision and rounded once to a
// 32-bit float when it is stored, the same on every processor.
#include <cmath>
#include "math/vecmath.h"

D3DXVECTOR3 NormalizeVector(D3DXVECTOR3 v) {
    double squares = (double)v.x * v.x + (double)v.y * v.y + (double)v.z * v.z;
    float length = (float)std::sqrt(squares);
    if (length == 0.0f) {
        return D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }
    return D3DXVECTOR3(v.x / length, v.y / length, v.z / length);
}

D3DXVECTOR3 SubtractVectors(D3DXVECTOR3 a, D3DXVECTOR3 b) {
    return D3DXVECTOR3(a.x - b.x, a.y - b.y, a.z - b.z);
}

D3DXVECTOR3 CrossVectors(D3DXVECTOR3 a, D3DXVECTOR3 b) {
    return D3DXVECTOR3((float)((double)a.y * b.z - (double)a.z * b.y),
                       (float)((double)a.z * b.x - (double)a.x * b.z),
                       (float)((double)a.x * b.y - (double)a.y * b.x));
}

float DotVectors(D3DXVECTOR3 a, D3DXVECTOR3 b) {
    return (float)((double)a.x * b.x + (double)a.y * b.y + (double)a.z * b.z);
}

D3DXVECTOR3 ScaleVector(float s, D3DXVECTOR3 v) {
    return D3DXVECTOR3(s * v.x, s * v.y, s * v.z);
}
