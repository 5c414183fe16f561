// .x files for the mesh tests: the generator's text form, and the same frames
// written in the binary form and compressed with MSZip, as the format defines them.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include "d3dx/mesh_object.h"
#include "fakes/mszip_file.h"
#include "fakes/temp_folder.h"
#include "tools/assetgen/meshes_xfile.h"

namespace meshtest {

// Builds a binary .x file by appending tokens to bytes. Each token is a little-endian 16-bit code,
// followed by a 32-bit length or count where it has one.
class BinaryX {
public:
    // The caller puts the 16-byte header here before the first token, as XBinaryFile does.
    std::vector<uint8_t> bytes;
    unsigned floatBytes = 4;  // or 8: doubles, for a "0064" file

    // Low byte first, so Open's 0x0a is written as 0a 00.
    void Word(uint16_t v) {
        bytes.push_back(v & 0xff);
        bytes.push_back(v >> 8);
    }
    void Dword(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back((v >> (8 * i)) & 0xff);
    }
    // Token 1, then the 32-bit length, then the characters with no terminator. Mesh and Frame each
    // write two of these: a type name and an object name.
    void Name(const std::string& s) {
        Word(1);
        Dword(static_cast<uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    // Token 2 is laid out like a name, then ends with the separator token.
    void String(const std::string& s) {
        Word(2);
        Dword(static_cast<uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        Word(0x14);  // the string's terminating ';'
    }
    // Token 6, then the value count, then each value as 4 bytes.
    void Integers(const std::vector<uint32_t>& v) {
        Word(6);
        Dword(static_cast<uint32_t>(v.size()));
        for (uint32_t x : v) Dword(x);
    }
    // Token 7. The count is of values, not bytes, so a double file holds 8 bytes per counted
    // value.
    void Floats(const std::vector<float>& v) {
        Word(7);
        Dword(static_cast<uint32_t>(v.size()));
        for (float x : v) {
            // The float is widened to double and written low 32 bits first, so its 8 bytes come
            // out little-endian.
            if (floatBytes == 8) {
                double d = x;
                uint64_t bits;
                std::memcpy(&bits, &d, 8);
                Dword(uint32_t(bits));
                Dword(uint32_t(bits >> 32));
                continue;
            }
            uint32_t bits;
            std::memcpy(&bits, &x, 4);
            Dword(bits);
        }
    }
    // 0x0a and 0x0b stand for an object's opening and closing braces.
    void Open() { Word(0x0a); }
    void Close() { Word(0x0b); }

    // The face count, then each face's corner count and indices: {{0,1,2}} gives {1, 3, 0, 1, 2}.
    static std::vector<uint32_t> FaceList(const std::vector<std::vector<uint32_t>>& faces) {
        std::vector<uint32_t> list = {static_cast<uint32_t>(faces.size())};
        for (const auto& f : faces) {
            list.push_back(static_cast<uint32_t>(f.size()));
            list.insert(list.end(), f.begin(), f.end());
        }
        return list;
    }
    // Concatenates the x, y and z of each point, so two points give six floats.
    static std::vector<float> Flat3(const std::vector<std::array<float, 3>>& v) {
        std::vector<float> out;
        for (const auto& p : v) out.insert(out.end(), p.begin(), p.end());
        return out;
    }

    void Material(const XMaterial& m) {
        Name("Material");
        Open();
        // Eleven floats: diffuse RGBA, power, specular RGB, emissive RGB.
        Floats({m.diffuse[0], m.diffuse[1], m.diffuse[2], m.diffuse[3], m.power, m.specular[0], m.specular[1],
                m.specular[2], m.emissive[0], m.emissive[1], m.emissive[2]});
        // The TextureFilename child is written only when the name is non-empty.
        if (!m.texture.empty()) {
            Name("TextureFilename");
            Open();
            String(m.texture);
            Close();
        }
        Close();
    }

    void Mesh(const XMesh& mesh) {
        Name("Mesh");
        Name(mesh.name);
        Open();
        // The vertex count is a list of its own, ahead of the 3 floats per vertex.
        Integers({static_cast<uint32_t>(mesh.positions.size())});
        Floats(Flat3(mesh.positions));
        Integers(FaceList(mesh.faces));
        if (!mesh.normals.empty()) {
            Name("MeshNormals");
            Open();
            Integers({static_cast<uint32_t>(mesh.normals.size())});
            Floats(Flat3(mesh.normals));
            // The normals reuse the mesh's own face list, so each corner's normal index equals its
            // position index.
            Integers(FaceList(mesh.faces));
            Close();
        }
        if (!mesh.texcoords.empty()) {
            Name("MeshTextureCoords");
            Open();
            // Texture coordinates are two floats per vertex and carry no face list.
            Integers({static_cast<uint32_t>(mesh.texcoords.size())});
            std::vector<float> uv;
            for (const auto& t : mesh.texcoords) uv.insert(uv.end(), t.begin(), t.end());
            Floats(uv);
            Close();
        }
        if (!mesh.materials.empty()) {
            Name("MeshMaterialList");
            Open();
            // The material count, the number of face entries and the entries themselves go in one
            // integer list, followed by the materials written inline.
            std::vector<uint32_t> list = {static_cast<uint32_t>(mesh.materials.size()),
                                          static_cast<uint32_t>(mesh.faceMaterials.size())};
            list.insert(list.end(), mesh.faceMaterials.begin(), mesh.faceMaterials.end());
            Integers(list);
            for (const XMaterial& m : mesh.materials) Material(m);
            Close();
        }
        Close();
    }

    void Frame(const XFrame& frame) {
        Name("Frame");
        Name(frame.name);
        Open();
        Name("FrameTransformMatrix");
        Open();
        // Inside the frame, the 16 matrix numbers come first, then its meshes, then its child
        // frames, each nested by recursion.
        Floats(std::vector<float>(frame.matrix.begin(), frame.matrix.end()));
        Close();
        for (const XMesh& m : frame.meshes) Mesh(m);
        for (const XFrame& c : frame.children) Frame(c);
        Close();
    }
};

inline std::vector<uint8_t> XBinaryFile(const std::vector<XFrame>& frames, unsigned floatBytes = 4) {
    BinaryX out;
    out.floatBytes = floatBytes;
    // A "0064" header announces the doubles that Floats writes when floatBytes is 8.
    const char* header = floatBytes == 8 ? "xof 0303bin 0064" : "xof 0303bin 0032";
    out.bytes.assign(header, header + 16);
    for (const XFrame& f : frames) out.Frame(f);
    return out.bytes;
}

inline std::vector<uint8_t> XCompressed(const std::vector<uint8_t>& file, size_t blockSize = 32768) {
    return fakes::MsZipFile(file, blockSize);
}

// What D3DXLoadMeshFromXA gave, released at the end.
struct Loaded {
    // Stays E_FAIL until Load stores the call's result.
    HRESULT result = E_FAIL;
    ID3DXBuffer* materials = nullptr;
    DWORD materialCount = 0;
    ID3DXMesh* mesh = nullptr;
    // Points into the mesh object, so it is valid only while mesh is held. It stays null when no
    // mesh was returned.
    const standin::ImportedMesh* data = nullptr;
    // Releases whatever the call returned. A Loaded reset to its defaults has nothing to release.
    ~Loaded() {
        if (materials) materials->Release();
        if (mesh) mesh->Release();
    }
    // Needs materials non-null and i below materialCount. The buffer holds D3DXMATERIAL entries
    // side by side.
    D3DXMATERIAL* Material(DWORD i) { return static_cast<D3DXMATERIAL*>(materials->GetBufferPointer()) + i; }
    // Corner k of triangle t of subset s.
    const standin::MeshVertex& Corner(DWORD s, UINT t, int k) const {
        // subsetFirst[s] is the first triangle of subset s, and indices holds three vertex numbers
        // per triangle, so corner k of triangle t sits at 3 * (first + t) + k. With subsetFirst[s]
        // = 1, t = 0 and k = 2, the index is 5.
        return data->vertices[data->indices[3 * (data->subsetFirst[s] + t) + k]];
    }
    // subsetFirst holds one more entry than there are subsets, so the difference between
    // neighbours is the count. Equal neighbours mean an empty subset.
    UINT Triangles(DWORD s) const { return data->subsetFirst[s + 1] - data->subsetFirst[s]; }
};

inline void Load(const std::string& path, IDirect3DDevice9* device, Loaded* out) {
    // The fourth and sixth pointers are null, so no adjacency and no effect instances are asked
    // for.
    out->result = D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, device, nullptr, &out->materials, nullptr,
                                     &out->materialCount, &out->mesh);
    // Data() exposes the imported vertices, indices and subset starts that Corner and Triangles
    // read. It is reached only when a mesh came back.
    if (out->mesh) out->data = &dynamic_cast<standin::MeshObject*>(out->mesh)->Data();
}

// Copies the characters as bytes, without a terminating zero.
inline std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Returns the path of the written file, which Load then opens.
inline std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
    return fakes::ProcessTempFolder().Write(name, bytes);
}

}  // namespace meshtest
