// DrawPrimitive reads whole vertices of the vertex format from the stream: a
// draw that would read past the buffer, or a stride shorter than one vertex, is
// refused and draws nothing.
#include "standin/d3d9_support.h"

namespace d3d9test {
namespace {

struct StreamCase {
    const char* name;
    UINT bufferBytes;
    UINT stride;
    UINT startVertex;
    HRESULT expected;
};

class VertexStream : public DeviceTest, public ::testing::WithParamInterface<StreamCase> {};

// The game's quad: format 0x142, 24 bytes a vertex, a strip of two triangles
// reading four vertices.
TEST_P(VertexStream, ReadsOnlyWholeVerticesInsideTheBuffer) {
    const StreamCase& c = GetParam();
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(c.bufferBytes, 0, 0x142, D3DPOOL_DEFAULT, &buffer, nullptr), D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    const ColorVertex corners[4] = {{-1, -1, 0.5f, 0xffffffff, 0, 0},
                                    {-1, 1, 0.5f, 0xffffffff, 0, 0},
                                    {1, -1, 0.5f, 0xffffffff, 0, 0},
                                    {1, 1, 0.5f, 0xffffffff, 0, 0}};
    for (UINT at = 0; at + sizeof(ColorVertex) <= c.bufferBytes; at += c.stride)
        std::memcpy(static_cast<uint8_t*>(data) + at, &corners[(at / c.stride) % 4], sizeof(ColorVertex));
    buffer->Unlock();
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetStreamSource(0, buffer, 0, c.stride);
    device->SetFVF(0x142);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, c.startVertex, 2), c.expected) << c.name;
    EXPECT_EQ(PixelAt(32, 32), SUCCEEDED(c.expected) ? 0xffffffu : 0u) << c.name;
    buffer->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VertexStream,
    ::testing::Values(StreamCase{"four whole vertices", 96, 24, 0, D3D_OK},
                      StreamCase{"the last vertex cut short", 88, 24, 0, D3DERR_INVALIDCALL},
                      StreamCase{"starting one vertex on", 96, 24, 1, D3DERR_INVALIDCALL},
                      StreamCase{"a stride shorter than the vertex", 96, 20, 0, D3DERR_INVALIDCALL}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace d3d9test
