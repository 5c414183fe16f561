// Start-up tests put a Direct3D object of their own in place of the real one.
#pragma once
#include <d3d9.h>

namespace standin::testing {

using Direct3DCreateHook = IDirect3D9* (*)(UINT sdkVersion);

// While a hook is set, Direct3DCreate9 answers with what it returns; nullptr
// restores the real Direct3D object.
void SetDirect3DCreateHook(Direct3DCreateHook hook);

}  // namespace standin::testing
