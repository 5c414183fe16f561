// Loading the game's meshes, and a large one, through D3DXLoadMeshFromXA.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>
#include <benchmark/benchmark.h>
#include <d3dx9.h>
#include "fakes/mszip_file.h"
#include "fakes/recording_device.h"
#include "tools/assetgen/meshes_build.h"
#include "tools/assetgen/meshes_shapes.h"

namespace {

// Returns the path even when the file could not be written. The load then fails and the benchmark
// is skipped.
std::string WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

// Each iteration loads the file anew and releases everything it got, so only loading is measured.
// Any failure skips the benchmark.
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
        // Set on every pass, so it shows the face count of the last load.
        state.counters["faces"] = mesh->GetNumFaces();
        materials->Release();
        mesh->Release();
    }
}

std::string GameMesh(const char* name) {
    const char* folder = std::getenv("VELLO_DATA_DIR");
    // VELLO_DATA_DIR names the folder; without it, "data" under the working directory is used.
    return std::string(folder ? folder : "data") + "/" + name;
}

void BM_LoadGameMesh(benchmark::State& state, const char* name) { LoadOnce(state, GameMesh(name)); }
BENCHMARK_CAPTURE(BM_LoadGameMesh, module, "module.x")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGameMesh, module2, "module2.x")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGameMesh, laby, "laby.x")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGameMesh, missile, "missile.x")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGameMesh, coeur, "coeur.x")->Unit(benchmark::kMillisecond);

// 50,000 triangles: a grid of 125 x 200 squares, two triangles each.
void BM_LoadLargeMesh(benchmark::State& state) {
    static std::string path;
    // The static path means the file is built once per process. (i + j) % 2 alternates the two
    // materials in a checkerboard.
    if (path.empty()) {
        XMesh m;
        m.name = "Large";
        m.materials = {Matte(0.5f, 0.5f, 0.5f), Matte(0.2f, 0.4f, 0.8f)};
        for (int i = 0; i < 125; ++i)
            for (int j = 0; j < 200; ++j) {
                float x = static_cast<float>(i), z = static_cast<float>(j);
                uint32_t material = (i + j) % 2;
                // Two faces per unit square, all with the normal (0,1,0).
                AddFace(m, {{x, 0, z}, {x, 0, z + 1}, {x + 1, 0, z + 1}}, {0, 1, 0}, material);
                AddFace(m, {{x, 0, z}, {x + 1, 0, z + 1}, {x + 1, 0, z}}, {0, 1, 0}, material);
            }
        std::string text = XTextFile({XFrame{"Root", XIdentity(), {m}, {}}});
        path = WriteFile("/tmp/bench_mesh_large.x", std::vector<uint8_t>(text.begin(), text.end()));
    }
    LoadOnce(state, path);
}
BENCHMARK(BM_LoadLargeMesh)->Unit(benchmark::kMillisecond);

// The missile's mesh and after it one object the loader does not know, of 125
// million numbers (250 MB once inflated, about 480 KB in the file): what a
// modder's exporter may leave in, and the loader passes over unread. In the
// binary form the object is one list of 62.5 million floats.
const std::string& UnknownObjectText() {
    static const std::string path = [] {
        std::string text;
        // A missing missile file leaves only the extra object in the text.
        if (FILE* f = std::fopen(GameMesh("missile.x").c_str(), "rb")) {
            char piece[4096];
            for (size_t got; (got = std::fread(piece, 1, sizeof piece, f)) > 0;) text.append(piece, got);
            std::fclose(f);
        }
        const size_t numbers = 125000000;
        text.reserve(text.size() + 2 * numbers + 32);
        text += "Extra {\n";
        // 124,999,999 copies of "0," and a final "0;" use 2 bytes per number, 250,000,000 bytes in
        // all. That total is the same as the count reserved above, without its 32 spare bytes.
        for (size_t i = 1; i < numbers; ++i) text += "0,";
        text += "0;\n}\n";
        return WriteFile("/tmp/bench_mesh_unknown_text.x", fakes::MsZipFile(std::vector<uint8_t>(text.begin(), text.end())));
    }();
    return path;
}

// A binary plate of one triangle, then the object.
const std::string& UnknownObjectBinary() {
    static const std::string path = [] {
        // Only the 16 characters of the header are copied, without its terminating zero.
        const char header[] = "xof 0303bin 0032";
        std::vector<uint8_t> b(header, header + 16);
        // Both helpers write their values low byte first. name writes the word 1, then the length,
        // then the characters.
        auto word = [&](uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); };
        auto dword = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
        auto name = [&](const std::string& n) { word(1), dword(uint32_t(n.size())), b.insert(b.end(), n.begin(), n.end()); };
        name("Mesh");
        word(0x0a);
        word(6), dword(1), dword(3);  // three vertices
        word(7), dword(9);
        // Each float is written as its bit pattern. The nine values are the corners (0,0,0),
        // (0,1,0) and (1,0,0).
        for (float v : {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f}) {
            uint32_t bits;
            std::memcpy(&bits, &v, 4);
            dword(bits);
        }
        word(6), dword(5), dword(1), dword(3), dword(0), dword(1), dword(2);  // one face
        word(0x0b);
        name("Extra");
        word(0x0a);
        const uint32_t floats = 62500000;
        word(7), dword(floats);
        // 62,500,000 floats of 4 zero bytes each make 250,000,000 bytes, appended at once.
        b.resize(b.size() + size_t(floats) * 4, 0);
        word(0x0b);
        return WriteFile("/tmp/bench_mesh_unknown_binary.x", fakes::MsZipFile(b));
    }();
    return path;
}

void BM_SkipUnknownObject(benchmark::State& state, const std::string& (*file)()) {
    LoadOnce(state, file());
    // Both forms count 250,000,000 bytes per load: 2 per number in text, 4 per float in binary.
    state.SetBytesProcessed(int64_t(state.iterations()) * 250000000);
}
BENCHMARK_CAPTURE(BM_SkipUnknownObject, text, UnknownObjectText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SkipUnknownObject, binary, UnknownObjectBinary)->Unit(benchmark::kMillisecond);

// The slowest refusal known: 700 KB of MSZip holding 28 million empty meshes,
// which the loader refuses once they pass the process's memory.
void BM_RefuseEmptyMeshes(benchmark::State& state) {
    static std::string path;
    if (path.empty()) {
        std::string text = "xof 0303txt 0032\n";
        // Each "Mesh{0 0}" is 9 bytes, so the inflated text is about 252,000,000 bytes.
        for (int i = 0; i < 28000000; ++i) text += "Mesh{0 0}";
        path = WriteFile("/tmp/bench_mesh_empty_meshes.x", fakes::MsZipFile(std::vector<uint8_t>(text.begin(), text.end())));
    }
    fakes::RecordingDevice device;
    for (auto _ : state) {
        ID3DXMesh* mesh = nullptr;
        // The benchmark passes only when the load answers E_OUTOFMEMORY. Any other result, success
        // included, stops it, and a mesh that did come back is released.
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
