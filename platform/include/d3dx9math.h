// The utility library's vector type.
#pragma once
#include <d3d9.h>

// Adds constructors to D3DVECTOR; the default one leaves x, y and z unset.
struct D3DXVECTOR3 : public D3DVECTOR {
    D3DXVECTOR3() {}
    D3DXVECTOR3(float fx, float fy, float fz) { x = fx; y = fy; z = fz; }
    D3DXVECTOR3(const D3DVECTOR& v) { x = v.x; y = v.y; z = v.z; }
};
typedef D3DXVECTOR3* LPD3DXVECTOR3;
