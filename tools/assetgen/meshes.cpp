// The game's five .x meshes, the missile and the heart, and the floor texture.
#include <cmath>
#include "assetgen.h"
#include "bmp_writer.h"
#include "meshes_build.h"
#include "meshes_shapes.h"

// A dart about 6 long, nose toward +Z, with a cross of fins at its tail.
XMesh BuildMissileMesh() {
    XMesh mesh;
    mesh.name = "missile";
    XMaterial body = Matte(1.0f, 0.9f, 0.2f);
    body.emissive = {0.5f, 0.45f, 0.1f};
    XMaterial nose = Matte(1.0f, 0.35f, 0.1f);
    nose.emissive = {0.5f, 0.15f, 0.0f};
    mesh.materials = {body, nose};
    AddBox(mesh, -0.45f, 0.45f, -0.45f, 0.45f, -3.0f, 1.5f, 0);
    const Point3 apex = {0.0f, 0.0f, 3.0f};
    const float c[4][2] = {{-0.45f, -0.45f}, {0.45f, -0.45f}, {0.45f, 0.45f}, {-0.45f, 0.45f}};
    for (int i = 0; i < 4; ++i) {
        Point3 a = {c[i][0], c[i][1], 1.5f}, b = {c[(i + 1) % 4][0], c[(i + 1) % 4][1], 1.5f};
        Point3 out = {(a[0] + b[0]) * 1.5f, (a[1] + b[1]) * 1.5f, 0.45f};
        AddFace(mesh, {a, b, apex}, out, 1);
    }
    AddBox(mesh, -1.5f, 1.5f, -0.08f, 0.08f, -3.0f, -1.6f, 1);
    AddBox(mesh, -0.08f, 0.08f, -1.5f, 1.5f, -3.0f, -1.6f, 1);
    return mesh;
}

// A heart about 4 across and 0.6 thick, its face toward -Z; its outline is the
// classic heart curve, seen whole from its centre, so each face is a fan of it.
XMesh BuildHeartMesh() {
    XMesh mesh;
    mesh.name = "coeur";
    mesh.materials = {Matte(0.95f, 0.1f, 0.15f)};
    const int kPoints = 32;
    const float scale = 0.125f, front = -0.3f, back = 0.3f, centreY = -0.4f;
    std::vector<std::array<float, 2>> outline;
    for (int i = 0; i < kPoints; ++i) {
        double t = 2.0 * 3.14159265358979323846 * i / kPoints;
        double s = std::sin(t);
        double x = 16.0 * s * s * s;
        double y = 13.0 * std::cos(t) - 5.0 * std::cos(2 * t) - 2.0 * std::cos(3 * t) - std::cos(4 * t);
        outline.push_back({static_cast<float>(std::round(x * scale * 1e4) / 1e4),
                           static_cast<float>(std::round(y * scale * 1e4) / 1e4)});
    }
    for (int i = 0; i < kPoints; ++i) {
        const auto& a = outline[i];
        const auto& b = outline[(i + 1) % kPoints];
        AddFace(mesh, {{0.0f, centreY, front}, {a[0], a[1], front}, {b[0], b[1], front}}, {0, 0, -1}, 0);
        AddFace(mesh, {{0.0f, centreY, back}, {a[0], a[1], back}, {b[0], b[1], back}}, {0, 0, 1}, 0);
        // The outline runs clockwise seen from the front, so (-dy, dx) points out.
        Point3 out = {-(b[1] - a[1]), b[0] - a[0], 0.0f};
        if (out[0] == 0.0f && out[1] == 0.0f) continue;
        AddFace(mesh, {{a[0], a[1], front}, {b[0], b[1], front}, {b[0], b[1], back}, {a[0], a[1], back}}, out, 0);
    }
    return mesh;
}

namespace {

bool WriteMesh(const std::string& folder, const char* file, const XMesh& mesh) {
    XFrame frame{mesh.name + "_frame", XIdentity(), {mesh}, {}};
    std::string text = XTextFile({frame});
    return WriteAssetFile(folder, file, std::vector<uint8_t>(text.begin(), text.end()));
}

// The floor's tile: light grey with a dark border, 64 x 64.
std::vector<uint8_t> FloorTexture() {
    const int size = 64;
    std::vector<uint32_t> pixels(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool line = x < 2 || y < 2 || x >= size - 2 || y >= size - 2;
            pixels[y * size + x] = line ? 0x505860u : 0xB8C0B8u;
        }
    return EncodeBmp24(size, size, pixels);
}

// The walls' panel: steel blue with a bright rim along its top, a dark seam at its
// sides and a row of rivets, 64 x 64.
std::vector<uint8_t> WallTexture() {
    const int size = 64;
    std::vector<uint32_t> pixels(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint32_t colour = 0x3A5A8Cu - 0x020202u * static_cast<uint32_t>(y / 8);
            if (y < 4) colour = 0x9CC8F0u;
            if (x < 2 || x >= size - 2 || y >= size - 2) colour = 0x1A2438u;
            int rx = x % 16 - 8, ry = y - 12;
            if (rx * rx + ry * ry <= 4) colour = 0x8090A8u;
            pixels[y * size + x] = colour;
        }
    return EncodeBmp24(size, size, pixels);
}

}  // namespace

bool WriteMeshes(const std::string& folder) {
    return WriteMesh(folder, "module.x", BuildShipMesh("module", 1.0f, 0.35f, 0.1f)) &&
           WriteMesh(folder, "module2.x", BuildShipMesh("module2", 0.1f, 0.6f, 1.0f)) &&
           WriteMesh(folder, "laby.x", BuildMazeMesh()) &&
           WriteMesh(folder, "missile.x", BuildMissileMesh()) &&
           WriteMesh(folder, "coeur.x", BuildHeartMesh()) &&
           WriteAssetFile(folder, kMazeFloorTexture, FloorTexture()) &&
           WriteAssetFile(folder, kMazeWallTexture, WallTexture());
}
