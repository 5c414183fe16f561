// D3DX textures: a texture made from an image file.
#pragma once
#include <d3d9.h>

#ifndef D3DXERR_INVALIDDATA
#define D3DXERR_INVALIDDATA ((HRESULT)0x88760B59L)
#endif

// Reads the image file (BMP, DIB, PPM, TGA, DDS, PNG or JPEG, told apart by
// content) into a new managed A8R8G8B8 texture of the image's own size.
HRESULT WINAPI D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 device, LPCSTR srcFile,
                                          LPDIRECT3DTEXTURE9* texture);
