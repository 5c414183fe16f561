// Meshes as the generator builds them, and their text .x form. Faces are
// written clockwise seen from outside, as Direct3D draws front faces.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Its fields are written in this order, and the texture only when it is non-empty.
struct XMaterial {
    std::array<float, 4> diffuse;
    float power;
    std::array<float, 3> specular;
    std::array<float, 3> emissive;
    std::string texture;  // none when empty
};

// Every corner carries its own normal and texture coordinates: face k's normal
// indices are its position indices.
struct XMesh {
    // Written bare after "Mesh" and, with "_frame" added, as the frame's name, so it must be one
    // token without spaces or braces.
    std::string name;
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals;     // one per position, or none
    std::vector<std::array<float, 2>> texcoords;   // one per position, or none
    // Each face is a list of position indices, reused unchanged as the normal indices in
    // MeshNormals.
    std::vector<std::vector<uint32_t>> faces;
    std::vector<uint32_t> faceMaterials;           // one per face
    std::vector<XMaterial> materials;
};

struct XFrame {
    std::string name;
    std::array<float, 16> matrix;  // row vectors, translation in the last row
    std::vector<XMesh> meshes;
    std::vector<XFrame> children;
};

// The identity matrix reads the same in row or column order.
inline std::array<float, 16> XIdentity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Numbers always with six decimals ("1.000000"): the same text on every run.
inline std::string XNumber(float v) {
    char text[32];
    // -0.0f == 0.0f holds, so this swaps a negative zero for a positive one.
    if (v == 0.0f) v = 0.0f;  // no "-0.000000"
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(v));
    // A tiny negative such as -0.0000001 still prints as "-0.000000", which this catches.
    if (std::string(text) == "-0.000000") return "0.000000";
    return text;
}

inline void XAppendMaterial(std::string& out, const XMaterial& m, const std::string& indent) {
    out += indent + "Material {\n";
    out += indent + " " + XNumber(m.diffuse[0]) + ";" + XNumber(m.diffuse[1]) + ";" +
           XNumber(m.diffuse[2]) + ";" + XNumber(m.diffuse[3]) + ";;\n";
    out += indent + " " + XNumber(m.power) + ";\n";
    out += indent + " " + XNumber(m.specular[0]) + ";" + XNumber(m.specular[1]) + ";" +
           XNumber(m.specular[2]) + ";;\n";
    out += indent + " " + XNumber(m.emissive[0]) + ";" + XNumber(m.emissive[1]) + ";" +
           XNumber(m.emissive[2]) + ";;\n";
    if (!m.texture.empty()) out += indent + " TextureFilename {\n" + indent + "  \"" + m.texture + "\";\n" + indent + " }\n";
    out += indent + "}\n";
}

inline void XAppendVectors3(std::string& out, const std::vector<std::array<float, 3>>& v,
                            const std::string& indent) {
    // Writes the count, then one "x;y;z;" per entry ending in "," or, for the last, ";": two
    // vectors give "2;", "...;," and "...;;".
    out += indent + std::to_string(v.size()) + ";\n";
    for (size_t i = 0; i < v.size(); ++i)
        out += indent + XNumber(v[i][0]) + ";" + XNumber(v[i][1]) + ";" + XNumber(v[i][2]) + ";" +
               (i + 1 < v.size() ? "," : ";") + "\n";
}

inline void XAppendFaces(std::string& out, const std::vector<std::vector<uint32_t>>& faces,
                         const std::string& indent) {
    out += indent + std::to_string(faces.size()) + ";\n";
    for (size_t f = 0; f < faces.size(); ++f) {
        // A triangle over positions 0, 1, 2 becomes "3;0,1,2;", followed by "," or, for the last
        // face, ";".
        out += indent + std::to_string(faces[f].size()) + ";";
        for (size_t k = 0; k < faces[f].size(); ++k)
            out += std::to_string(faces[f][k]) + (k + 1 < faces[f].size() ? "," : ";");
        out += (f + 1 < faces.size() ? ",\n" : ";\n");
    }
}

inline void XAppendMesh(std::string& out, const XMesh& mesh, const std::string& indent) {
    out += indent + "Mesh " + mesh.name + " {\n";
    std::string in = indent + " ";
    XAppendVectors3(out, mesh.positions, in);
    XAppendFaces(out, mesh.faces, in);
    // Reusing faces as normal indices holds only while normals run one per position, in the same
    // order.
    if (!mesh.normals.empty()) {
        out += in + "MeshNormals {\n";
        XAppendVectors3(out, mesh.normals, in + " ");
        XAppendFaces(out, mesh.faces, in + " ");
        out += in + "}\n";
    }
    if (!mesh.texcoords.empty()) {
        out += in + "MeshTextureCoords {\n";
        out += in + " " + std::to_string(mesh.texcoords.size()) + ";\n";
        // No index list is written, so the k-th pair belongs to the k-th position.
        for (size_t i = 0; i < mesh.texcoords.size(); ++i)
            out += in + " " + XNumber(mesh.texcoords[i][0]) + ";" + XNumber(mesh.texcoords[i][1]) + ";" +
                   (i + 1 < mesh.texcoords.size() ? "," : ";") + "\n";
        out += in + "}\n";
    }
    if (!mesh.materials.empty()) {
        out += in + "MeshMaterialList {\n";
        out += in + " " + std::to_string(mesh.materials.size()) + ";\n";
        // The count written is faceMaterials' own size, so it must equal the number of faces for
        // the list to line up.
        out += in + " " + std::to_string(mesh.faceMaterials.size()) + ";\n";
        for (size_t f = 0; f < mesh.faceMaterials.size(); ++f)
            out += in + " " + std::to_string(mesh.faceMaterials[f]) +
                   (f + 1 < mesh.faceMaterials.size() ? ",\n" : ";;\n");
        // Material blocks follow in order, so index k in faceMaterials picks the k-th block.
        for (const XMaterial& m : mesh.materials) XAppendMaterial(out, m, in + " ");
        out += in + "}\n";
    }
    out += indent + "}\n";
}

inline void XAppendFrame(std::string& out, const XFrame& frame, const std::string& indent) {
    out += indent + "Frame " + frame.name + " {\n";
    std::string in = indent + " ";
    out += in + "FrameTransformMatrix {\n" + in + " ";
    // The 16 numbers are joined by commas, the last followed by ";;".
    for (int i = 0; i < 16; ++i) out += XNumber(frame.matrix[i]) + (i < 15 ? "," : ";;\n");
    out += in + "}\n";
    for (const XMesh& mesh : frame.meshes) XAppendMesh(out, mesh, in);
    // Children nest recursively, each level indented one more space.
    for (const XFrame& child : frame.children) XAppendFrame(out, child, in);
    out += indent + "}\n";
}

inline std::string XTextFile(const std::vector<XFrame>& frames) {
    // The standard .x header: text format, 32-bit floats.
    std::string out = "xof 0303txt 0032\n";
    for (const XFrame& frame : frames) XAppendFrame(out, frame, "");
    return out;
}
