// The Direct3D 9 utility library's core: its data buffer and its error codes.
#pragma once
#include <windows.h>

// A block of bytes handed out by the utility library (materials, adjacency).
struct ID3DXBuffer : public IUnknown {
    virtual LPVOID GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;
};
typedef ID3DXBuffer* LPD3DXBUFFER;

#ifndef D3DXERR_CANNOTMODIFYINDEXBUFFER
#define D3DXERR_CANNOTMODIFYINDEXBUFFER ((HRESULT)0x88760B54L)
#endif
#ifndef D3DXERR_INVALIDMESH
#define D3DXERR_INVALIDMESH ((HRESULT)0x88760B55L)
#endif
#ifndef D3DXERR_CANNOTATTRSORT
#define D3DXERR_CANNOTATTRSORT ((HRESULT)0x88760B56L)
#endif
#ifndef D3DXERR_SKINNINGNOTSUPPORTED
#define D3DXERR_SKINNINGNOTSUPPORTED ((HRESULT)0x88760B57L)
#endif
#ifndef D3DXERR_TOOMANYINFLUENCES
#define D3DXERR_TOOMANYINFLUENCES ((HRESULT)0x88760B58L)
#endif
#ifndef D3DXERR_INVALIDDATA
#define D3DXERR_INVALIDDATA ((HRESULT)0x88760B59L)
#endif
#ifndef D3DXERR_LOADEDMESHHASNODATA
#define D3DXERR_LOADEDMESHHASNODATA ((HRESULT)0x88760B5AL)
#endif
