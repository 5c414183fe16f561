// The look-at view of a player's eye and the perspective projection.
#include <cmath>
#include <cstring>
#include <new>
#include "math/vecmath.h"
#include "game/records.h"

// The forward direction runs from eye to lookAt. Any forward part is taken out of +Y to give
// upward, and right = upward × forward. With forward (0,0,1), k is 0, upward stays (0,1,0) and
// right is (1,0,0). If lookAt lies straight above or below eye, upward and right come out zero.
void BuildViewMatrix(PlayerState& player, D3DXVECTOR3 lookAt) {
    D3DXVECTOR3 eye = player.eye;
    D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXVECTOR3 forward = NormalizeVector(SubtractVectors(lookAt, eye));
    float k = DotVectors(up, forward);
    D3DXVECTOR3 upward = NormalizeVector(SubtractVectors(up, ScaleVector(k, forward)));
    D3DXVECTOR3 right = CrossVectors(upward, forward);

    // Each column holds one axis, so a row vector times m gives its right, upward and forward
    // coordinates.
    D3DMATRIX& m = player.viewMatrix;
    m._11 = right.x;  m._12 = upward.x;  m._13 = forward.x;  m._14 = 0.0f;
    m._21 = right.y;  m._22 = upward.y;  m._23 = forward.y;  m._24 = 0.0f;
    m._31 = right.z;  m._32 = upward.z;  m._33 = forward.z;  m._34 = 0.0f;
    // Row 4 holds minus the eye's distance along each axis, so the eye lands on the origin.
    m._41 = -DotVectors(right, eye);
    m._42 = -DotVectors(upward, eye);
    m._43 = -DotVectors(forward, eye);
    m._44 = 1.0f;
}

// None when no memory is left for the matrix.
D3DMATRIX* NewPerspectiveMatrix(float fieldOfView, float nearDistance, float farDistance,
                                DWORD viewHeight, DWORD viewWidth) {
    D3DMATRIX* m = new (std::nothrow) D3DMATRIX;
    if (!m) {
        return nullptr;
    }
    std::memset(m, 0, sizeof(*m));
    float half = fieldOfView / 2.0f;
    // cot(half): a field of view of π/2 gives yScale 1.
    float yScale = (float)(std::cos((double)half) / std::sin((double)half));
    double depthRange = (double)farDistance - nearDistance;
    // Divides by width/height, so 640×480 with yScale 1 gives 0.75.
    m->_11 = (float)((double)yScale * (float)viewHeight / (float)viewWidth);
    m->_22 = yScale;
    // With _34 = 1, w equals view z, so z/w is 0 at nearDistance and 1 at farDistance.
    m->_33 = (float)(farDistance / depthRange);
    m->_43 = (float)(-(double)farDistance * nearDistance / depthRange);
    m->_34 = 1.0f;
    return m;
}
