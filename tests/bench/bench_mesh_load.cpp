// Loading the game's meshes, and a large one, through D3DXLoadMeshFromXA.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <benchmark/benchmark.h>
#include <d3dx9.h>
#include "fakes/mszip_file.h"
#include "fakes/recording_device.h"
#include "tools/assetgen/meshes_build.h"
#include "tools/assetgen/meshes_shapes.h"

namespace {

void LoadOnce(benchmark::State& state, const std::string& path) {
    fakes::RecordingDevice device;
    for (auto _ : state) {
        ID3DXBuffer* materials = nullptr;
        ID3DXMesh* mesh = nullptr;
        DWORD count = 0;
        if (FAILED(D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, &device, nullptr, &materials, nullptr,
                                      &count, &mesh))) {
            state.SkipWithError(("cannot load " + path).c_str());
            return;
        }
        state.counters["faces"] = mesh->GetNumFaces();
        materials->Release();
        mesh->Release();
    }
}

void BM_LoadGameMesh(benchmark::State& state, const char* name) {
    const char* folder = std::getenv("VELLO_DATA_DIR");
    LoadOnce(state, std::string(folder ? folder : "data") + "/" + name);
}
BENCHMARK_CAPTURE(BM_LoadGameMesh, module, "module.x")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGameMesh, module2, "module2.x")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGameMesh, laby, "laby.x")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGameMesh, missile, "missile.x")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGameMesh, coeur, "coeur.x")->Unit(benchmark::kMillisecond);

// 50,000 triangles: a grid of 125 x 200 squares, two triangles each.
void BM_LoadLargeMesh(benchmark::State& state) {
    static std::string path;
    if (path.empty()) {
        XMesh m;
        m.name = "Large";
        m.materials = {Matte(0.5f, 0.5f, 0.5f), Matte(0.2f, 0.4f, 0.8f)};
        for (int i = 0; i < 125; ++i)
            for (int j = 0; j < 200; ++j) {
                float x = static_cast<float>(i), z = static_cast<float>(j);
                uint32_t material = (i + j) % 2;
                AddFace(m, {{x, 0, z}, {x, 0, z + 1}, {x + 1, 0, z + 1}}, {0, 1, 0}, material);
                AddFace(m, {{x, 0, z}, {x + 1, 0, z + 1}, {x + 1, 0, z}}, {0, 1, 0}, material);
            }
        std::string text = XTextFile({XFrame{"Root", XIdentity(), {m}, {}}});
        path = "/tmp/bench_mesh_large.x";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
    LoadOnce(state, path);
}
BENCHMARK(BM_LoadLargeMesh)->Unit(benchmark::kMillisecond);

// The slowest refusal known: 700 KB of MSZip holding 28 million empty meshes,
// which the loader refuses once they pass the process's memory.
void BM_RefuseEmptyMeshes(benchmark::State& state) {
    static std::string path;
    if (path.empty()) {
        std::string text = "xof 0303txt 0032\n";
        for (int i = 0; i < 28000000; ++i) text += "Mesh{0 0}";
        std::vector<uint8_t> file = fakes::MsZipFile(std::vector<uint8_t>(text.begin(), text.end()));
        path = "/tmp/bench_mesh_empty_meshes.x";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fwrite(file.data(), 1, file.size(), f);
            std::fclose(f);
        }
    }
    fakes::RecordingDevice device;
    for (auto _ : state) {
        ID3DXMesh* mesh = nullptr;
        if (D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, &device, nullptr, nullptr, nullptr, nullptr,
                               &mesh) != E_OUTOFMEMORY) {
            state.SkipWithError("the file is not refused for memory");
            if (mesh) mesh->Release();
            return;
        }
    }
}
BENCHMARK(BM_RefuseEmptyMeshes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
