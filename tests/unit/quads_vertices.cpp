// Building a quad: its vertex buffer, its four vertices and the failures on the way.
#include <gtest/gtest.h>
#include "app/quads.h"
#include "fakes/recording_device.h"
#include "game/records.h"

namespace {

// Each test gets a fresh recording device. CreateQuad receives the address of `slot` as its device
// and writes the created vertex buffer into `quad`.
class CreateQuadTest : public testing::Test {
protected:
    fakes::RecordingDevice device;
    IDirect3DDevice9* slot = &device;
    IDirect3DVertexBuffer9* quad = nullptr;
};

TEST_F(CreateQuadTest, BufferOfFourVerticesInTheDefaultPool) {
    ASSERT_EQ(CreateQuad(&slot, &quad, 20, 20), 0);
    const fakes::Call* create = device.Find("CreateVertexBuffer");
    ASSERT_TRUE(create);
    // 96 bytes hold the four vertices at 24 bytes each. The buffer is created with no usage flags
    // and placed in the default pool.
    EXPECT_EQ(create->numbers, (std::vector<double>{96, 0, 0x142, D3DPOOL_DEFAULT}));
    EXPECT_EQ(create->pointers[1], nullptr);  // no shared handle
    ASSERT_EQ(device.vertexBuffers.size(), 1u);
    fakes::FakeVertexBuffer* buffer = device.vertexBuffers[0].get();
    EXPECT_EQ(quad, buffer);
    EXPECT_EQ(buffer->Names(), (std::vector<std::string>{"Lock", "Unlock"}));
    // Offset, size and flags are all zero; in Direct3D 9 a lock size of zero locks the whole
    // buffer.
    EXPECT_EQ(buffer->Find("Lock")->numbers, (std::vector<double>{0, 0, 0}));
}

TEST_F(CreateQuadTest, WidthAlongXHeightAlongYImageTopAlongTheLowerEdge) {
    // The 100 argument spans x from -50 to +50 and the 20 argument spans y from -10 to +10,
    // centred on the origin. u follows x and v follows y, so v = 0, the top of the image, lies at
    // y = -10.
    ASSERT_EQ(CreateQuad(&slot, &quad, 20, 100), 0);
    // Reads the bytes CreateQuad wrote through its lock as vertex records.
    const QuadVertex* v = reinterpret_cast<const QuadVertex*>(device.vertexBuffers[0]->bytes.data());
    const QuadVertex expected[4] = {
        {-50, -10, 0, 0xFFFFFFFF, 0, 0},
        {-50, +10, 0, 0xFFFFFFFF, 0, 1},
        {+50, -10, 0, 0xFFFFFFFF, 1, 0},
        {+50, +10, 0, 0xFFFFFFFF, 1, 1},
    };
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i].x, expected[i].x);
        EXPECT_EQ(v[i].y, expected[i].y);
        EXPECT_EQ(v[i].z, expected[i].z);
        EXPECT_EQ(v[i].diffuse, expected[i].diffuse);
        EXPECT_EQ(v[i].u, expected[i].u);
        EXPECT_EQ(v[i].v, expected[i].v);
    }
}

TEST_F(CreateQuadTest, RefusedBufferFails) {
    // The device's own error code is not passed on; any refused creation comes back as E_FAIL.
    device.Fail("CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(CreateQuad(&slot, &quad, 20, 20), E_FAIL);
}

TEST_F(CreateQuadTest, RefusedLockFailsAndWritesNothing) {
    // The buffer is still created and only its lock fails, so no Unlock may follow and the
    // buffer's zeroed bytes must stay as they were.
    device.bufferResults["Lock"] = D3DERR_INVALIDCALL;
    EXPECT_EQ(CreateQuad(&slot, &quad, 20, 20), E_FAIL);
    fakes::FakeVertexBuffer* buffer = device.vertexBuffers[0].get();
    EXPECT_EQ(buffer->Count("Unlock"), 0u);
    for (unsigned char byte : buffer->bytes) EXPECT_EQ(byte, 0);
}

}  // namespace
