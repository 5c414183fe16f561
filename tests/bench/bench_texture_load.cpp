// Loading the game's textures through D3DXCreateTextureFromFileA on the real
// device: each file read, decoded into a texture and given to OpenGL.
#include <cstdlib>
#include <string>
#include <benchmark/benchmark.h>
#include <d3dx9tex.h>
#include "standin/d3d9_support.h"

namespace {

IDirect3DDevice9* Device() {
    // Made once for all benchmarks and never released; stays null when Direct3DCreate9 returns
    // null or CreateDevice leaves `made` unset.
    static IDirect3DDevice9* device = [] {
        IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS pp = d3d9test::ViewParameters(D3DFMT_A8R8G8B8);
        IDirect3DDevice9* made = nullptr;
        if (direct3D)
            direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, d3d9test::OffscreenWindow(),
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &made);
        return made;
    }();
    return device;
}

void BM_LoadGameTexture(benchmark::State& state, const char* name) {
    const char* folder = std::getenv("VELLO_DATA_DIR");
    // VELLO_DATA_DIR picks the folder; without it, files are read from "data" relative to the
    // working directory.
    const std::string path = std::string(folder ? folder : "data") + "/" + name;
    IDirect3DDevice9* device = Device();
    if (!device) {
        state.SkipWithError("no Direct3D device");
        return;
    }
    // Each pass reads, decodes and uploads the file afresh, then releases the texture so passes do
    // not pile up textures; the first failure ends the benchmark.
    for (auto _ : state) {
        IDirect3DTexture9* texture = nullptr;
        if (FAILED(D3DXCreateTextureFromFileA(device, path.c_str(), &texture))) {
            state.SkipWithError(("cannot load " + path).c_str());
            return;
        }
        texture->Release();
    }
}
BENCHMARK_CAPTURE(BM_LoadGameTexture, glow, "glow.bmp")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadGameTexture, eclairs1, "eclairs1.bmp")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadGameTexture, mur, "mur.bmp")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadGameTexture, sol, "sol.bmp")->Unit(benchmark::kMicrosecond);

}  // namespace
