// What the stand-in's own tests and benchmarks ask of a Direct3D device beyond
// the platform's calls.
#pragma once
#include <cstdint>
#include <vector>
#include <d3d9.h>

namespace standin {

// The device's back buffer as it stands, rows top first, each pixel 0xAARRGGBB
// (alpha as drawn). False for a device that is not the stand-in's own.
bool ReadBackBuffer(IDirect3DDevice9* device, std::vector<uint32_t>* pixels);

// Present waits for the next display refresh unless pacing is switched off
// (the benchmarks measure a frame without that wait).
void SetPresentPacing(bool enabled);

}  // namespace standin
