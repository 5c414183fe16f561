// Flat-shaded solids for the generator's meshes: every face has its own
// corners and the normal of its plane, and is turned clockwise seen from outside.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include "meshes_xfile.h"

typedef std::array<float, 3> Point3;

inline Point3 Sub3(const Point3& a, const Point3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline float Dot3(const Point3& a, const Point3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Texture coordinates of a point on a face, from the two axes of the face's plane:
// (x, z) on floors and tops; on walls (x or z, down from the height `top`), so that
// a wall shows its texture upright with the image's top row along its top edge.
inline std::array<float, 2> PlaneTexcoord(const Point3& c, const Point3& unit, float scale, float top) {
    if (std::fabs(unit[1]) >= std::fabs(unit[0]) && std::fabs(unit[1]) >= std::fabs(unit[2]))
        return {c[0] * scale, c[2] * scale};
    float along = std::fabs(unit[0]) > std::fabs(unit[2]) ? c[2] : c[0];
    return {along * scale, (top - c[1]) * scale};
}

// Adds one planar polygon facing `outward`; with texture scale s > 0 the corners
// get texture coordinates from the face's plane (PlaneTexcoord), otherwise (0, 0)
// when the mesh has any.
inline void AddFace(XMesh& mesh, std::vector<Point3> corners, const Point3& outward, uint32_t material,
                    float textureScale = 0.0f, float textureTop = 0.0f) {
    // Newell's normal; in Direct3D's left-handed frame a clockwise turn seen from
    // outside gives (b - a) x (c - a) pointing outward.
    Point3 n = {0, 0, 0};
    for (size_t i = 0; i < corners.size(); ++i) {
        const Point3& a = corners[i];
        const Point3& b = corners[(i + 1) % corners.size()];
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    if (Dot3(n, outward) < 0) std::reverse(corners.begin(), corners.end());
    float length = std::sqrt(Dot3(outward, outward));
    Point3 unit = {outward[0] / length, outward[1] / length, outward[2] / length};
    std::vector<uint32_t> face;
    for (const Point3& c : corners) {
        face.push_back(static_cast<uint32_t>(mesh.positions.size()));
        mesh.positions.push_back(c);
        mesh.normals.push_back(unit);
        if (textureScale > 0.0f) {
            mesh.texcoords.resize(mesh.positions.size() - 1);
            mesh.texcoords.push_back(PlaneTexcoord(c, unit, textureScale, textureTop));
        }
    }
    mesh.faces.push_back(face);
    mesh.faceMaterials.push_back(material);
    if (!mesh.texcoords.empty()) mesh.texcoords.resize(mesh.positions.size());
}

// The outline (x, z) is convex, given in either turn; the prism spans y0 to y1.
inline void AddPrism(XMesh& mesh, const std::vector<std::array<float, 2>>& outline, float y0, float y1,
                     uint32_t material, float textureScale = 0.0f) {
    std::vector<Point3> bottom, top;
    float cx = 0, cz = 0;
    for (const auto& p : outline) {
        bottom.push_back({p[0], y0, p[1]});
        top.push_back({p[0], y1, p[1]});
        cx += p[0] / outline.size();
        cz += p[1] / outline.size();
    }
    AddFace(mesh, top, {0, 1, 0}, material, textureScale, y1);
    AddFace(mesh, bottom, {0, -1, 0}, material, textureScale, y1);
    for (size_t i = 0; i < outline.size(); ++i) {
        const auto& a = outline[i];
        const auto& b = outline[(i + 1) % outline.size()];
        Point3 out = {b[1] - a[1], 0, -(b[0] - a[0])};
        float mx = (a[0] + b[0]) / 2 - cx, mz = (a[1] + b[1]) / 2 - cz;
        if (out[0] * mx + out[2] * mz < 0) out = {-out[0], 0, -out[2]};
        AddFace(mesh, {{a[0], y0, a[1]}, {b[0], y0, b[1]}, {b[0], y1, b[1]}, {a[0], y1, a[1]}}, out, material,
                textureScale, y1);
    }
}

inline void AddBox(XMesh& mesh, float x0, float x1, float y0, float y1, float z0, float z1,
                   uint32_t material, float textureScale = 0.0f) {
    AddPrism(mesh, {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, y0, y1, material, textureScale);
}

inline XMaterial Matte(float r, float g, float b) {
    return XMaterial{{r, g, b, 1.0f}, 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, ""};
}
