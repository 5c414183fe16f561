// D3DXCreateTextureFromFileA: an image file becomes a managed A8R8G8B8
// texture of its own size, filled top row first through the device's own
// calls; a file that cannot be read or decoded is refused with a line on
// standard error and no texture.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <unistd.h>
#include <d3dx9tex.h>
#include "fakes/recording_device.h"
#include "fakes/temp_folder.h"
#include "standin/d3d9_support.h"
#include "unit/image_fixtures.h"

namespace {

using fixtures::Bytes;
using fixtures::Pixels;

std::string WriteTempFile(const std::string& name, const Bytes& bytes) {
    return fakes::ProcessTempFolder().Write(name, bytes);
}

// The fixture's device records every call made on it, and the out-parameter starts non-null so
// each test can see that a refusal really writes nullptr into it instead of leaving it alone.
class TextureFromFile : public ::testing::Test {
protected:
    fakes::RecordingDevice device;
    // Any value but nullptr would do here; the refusal tests below reset it before each case for
    // the same reason.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(uintptr_t(1));  // must be overwritten
};

TEST_F(TextureFromFile, MakesAManagedTextureOfTheImagesOwnSizeFilledTopRowFirst) {
    Pixels picture = fixtures::Pattern(5, 3);
    std::string path = WriteTempFile("pattern.bmp", fixtures::Bmp24(picture, 5, 3, false));
    ASSERT_EQ(D3DXCreateTextureFromFileA(&device, path.c_str(), &texture), D3D_OK);

    const fakes::Call* create = device.Find("CreateTexture");
    ASSERT_NE(create, nullptr);
    // CreateTexture's numbers in their call order: width 5, height 3, one level, no usage, then
    // format and pool.
    EXPECT_EQ(create->numbers, (std::vector<double>{5, 3, 1, 0, double(D3DFMT_A8R8G8B8), double(D3DPOOL_MANAGED)}));
    EXPECT_EQ(create->pointers[1], nullptr);  // no shared handle
    ASSERT_EQ(device.textures.size(), 1u);
    fakes::FakeTexture* made = device.textures[0].get();
    EXPECT_EQ(texture, made);
    // Filling takes exactly one lock and one unlock on the new texture and no other call on it.
    EXPECT_EQ(made->Names(), (std::vector<std::string>{"LockRect", "UnlockRect"}));
    EXPECT_EQ(made->Find("LockRect")->numbers, (std::vector<double>{0, 0}));  // level 0, no flags
    EXPECT_EQ(made->Find("LockRect")->pointers[1], nullptr);                  // the whole level
    EXPECT_EQ(made->pixels, picture);
    // The fake counts references, and the one handed to the caller is the only one left once
    // filling is done.
    EXPECT_EQ(made->references, 1u);  // the caller's one reference
}

// Each file's name or extension points to a different format, so success shows the format is
// judged from the bytes alone.
TEST_F(TextureFromFile, ReadsEveryFormatByContentWhateverTheName) {
    Pixels picture = fixtures::Pattern(4, 2);
    std::vector<std::pair<std::string, Bytes>> files = {
        {"really_a_png.bmp", fixtures::Png(picture, 4, 2)},
        {"really_a_tga.x", fixtures::Tga(picture, 4, 2, 24, true, true, 0)},
        {"no_extension", fixtures::Ppm6(picture, 4, 2)},
        {"surface.dds", fixtures::DdsArgb(picture, 4, 2)},
    };
    for (const auto& file : files) {
        std::string path = WriteTempFile(file.first, file.second);
        IDirect3DTexture9* made = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileA(&device, path.c_str(), &made), D3D_OK) << file.first;
        // The device is shared by every case and keeps each texture it makes, so the newest one is
        // at the back.
        EXPECT_EQ(device.textures.back()->pixels, picture) << file.first;
    }
}

TEST_F(TextureFromFile, RefusesMissingCorruptAndUnknownFilesWithALineOnStandardError) {
    Bytes truncated = fixtures::Bmp24(fixtures::Pattern(8, 8), 8, 8, false);
    // The header stays whole but half of the pixel data is cut away.
    truncated.resize(truncated.size() / 2);
    std::string text = "plain words, no picture";
    // A few hundred bytes of run-length Targa that declare 9472 x 4096 pixels.
    Bytes huge = fixtures::Tga(fixtures::Pattern(16, 16), 16, 16, 24, false, true, 0);
    // Targa keeps width and height as little-endian 16-bit words at offsets 12 and 14, so 0x00,
    // 0x25 gives 0x2500 = 9472 and 0x00, 0x10 gives 0x1000 = 4096.
    huge[12] = 0x00, huge[13] = 0x25, huge[14] = 0x00, huge[15] = 0x10;
    std::vector<std::pair<std::string, std::string>> cases = {
        {"missing", fakes::ProcessTempFolder().File("no_such_texture.bmp")},
        {"truncated", WriteTempFile("truncated.bmp", truncated)},
        {"declares more than it holds", WriteTempFile("huge.tga", huge)},
        {"unknown", WriteTempFile("words.bmp", Bytes(text.begin(), text.end()))},
        {"empty", WriteTempFile("empty.bmp", Bytes())},
    };
    for (const auto& c : cases) {
        // Restores the non-null start value, because the case before has already set the
        // out-parameter to nullptr.
        texture = reinterpret_cast<IDirect3DTexture9*>(uintptr_t(1));
        ::testing::internal::CaptureStderr();
        HRESULT result = D3DXCreateTextureFromFileA(&device, c.second.c_str(), &texture);
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, D3DXERR_INVALIDDATA) << c.first;
        EXPECT_EQ(texture, nullptr) << c.first;
        EXPECT_NE(said.find(c.second), std::string::npos) << c.first << ": " << said;
        // Each case names a different file, so each refusal is new and says exactly one line.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.first << ": " << said;
    }
    // None of these files gets as far as making a texture: each is refused before its size is
    // taken from a header.
    EXPECT_EQ(device.Count("CreateTexture"), 0u);
}

TEST_F(TextureFromFile, PassesOnTheDevicesRefusal) {
    std::string path = WriteTempFile("small.bmp", fixtures::Bmp24(fixtures::Pattern(2, 2), 2, 2, false));
    // From here on the fake device answers CreateTexture with this error, and the same code must
    // come back to the caller unchanged.
    device.Fail("CreateTexture", D3DERR_OUTOFVIDEOMEMORY);
    ::testing::internal::CaptureStderr();
    // The refusal's line on standard error is captured only to keep it out of the test's output.
    EXPECT_EQ(D3DXCreateTextureFromFileA(&device, path.c_str(), &texture), D3DERR_OUTOFVIDEOMEMORY);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(texture, nullptr);
}

// A device that has no memory left for the texture's pixels.
class DeviceWithoutMemory : public fakes::RecordingDevice {
public:
    HRESULT CreateTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DTexture9**, HANDLE*) override {
        // The exception has to be caught inside D3DXCreateTextureFromFileA and turned into
        // E_OUTOFMEMORY, with a line naming the file.
        throw std::bad_alloc();
    }
};

TEST_F(TextureFromFile, ReportsOutOfMemoryRatherThanThrowing) {
    std::string path = WriteTempFile("small.bmp", fixtures::Bmp24(fixtures::Pattern(2, 2), 2, 2, false));
    DeviceWithoutMemory full;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(D3DXCreateTextureFromFileA(&full, path.c_str(), &texture), E_OUTOFMEMORY);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(texture, nullptr);
    EXPECT_NE(said.find(path), std::string::npos) << said;
}

TEST_F(TextureFromFile, ReleasesTheTextureWhenItCannotBeLocked) {
    std::string path = WriteTempFile("small.bmp", fixtures::Bmp24(fixtures::Pattern(2, 2), 2, 2, false));
    // The fake textures answer LockRect with this code, so the texture is made but cannot be
    // filled.
    device.textureResults["LockRect"] = D3DERR_INVALIDCALL;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(D3DXCreateTextureFromFileA(&device, path.c_str(), &texture), D3DERR_INVALIDCALL);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(texture, nullptr);
    ASSERT_EQ(device.textures.size(), 1u);
    // The fake stays in the device's list after its release, so its count can still be read: 0
    // means the caller's reference was dropped.
    EXPECT_EQ(device.textures[0]->references, 0u);
}

// The texture is made once the header has given the picture's size; a picture
// whose data then fails to decode takes its texture with it.
TEST_F(TextureFromFile, ReleasesTheTextureWhenThePictureCannotBeDecodedIntoIt) {
    Bytes jpeg = fixtures::Jpeg(fixtures::Pattern(64, 64), 64, 64, 90);
    // Dropping the last 100 bytes keeps the header that gives the size, so CreateTexture has
    // already been called when decoding fails.
    jpeg.resize(jpeg.size() - 100);  // cut inside its coded data
    std::string path = WriteTempFile("cut.jpg", jpeg);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(D3DXCreateTextureFromFileA(&device, path.c_str(), &texture), D3DXERR_INVALIDDATA);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(texture, nullptr);
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    ASSERT_EQ(device.textures.size(), 1u);
    EXPECT_EQ(device.textures[0]->references, 0u);
}

TEST_F(TextureFromFile, RefusesNullArguments) {
    ::testing::internal::CaptureStderr();
    // Each null argument is refused on its own with D3DERR_INVALIDCALL.
    EXPECT_EQ(D3DXCreateTextureFromFileA(nullptr, "glow.bmp", &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileA(&device, nullptr, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileA(&device, "glow.bmp", nullptr), D3DERR_INVALIDCALL);
    ::testing::internal::GetCapturedStderr();
}

// On the stand-in's own device: a 2 x 2 picture drawn over the whole view
// shows its top row at the top.
class TextureFromFileOnDevice : public d3d9test::DeviceTest {};

TEST_F(TextureFromFileOnDevice, ShowsTheImageTopRowAtTextureCoordinateZero) {
    // Row-major and top row first, so the first two values are the top row of the 2 x 2 picture.
    fixtures::Pixels picture = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};  // red green / blue white
    std::string path = WriteTempFile("quadrants.bmp", fixtures::Bmp24(picture, 2, 2, false));
    IDirect3DTexture9* made = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileA(device, path.c_str(), &made), D3D_OK);

    using d3d9test::ColorVertex;
    // Clip-space corners at depth 0.5; the top-left corner (-1, 1) takes texture coordinate (0,
    // 0), the image's first row.
    std::vector<ColorVertex> quad = {{-1, 1, 0.5f, 0xFFFFFFFF, 0, 0},
                                     {1, 1, 0.5f, 0xFFFFFFFF, 1, 0},
                                     {-1, -1, 0.5f, 0xFFFFFFFF, 0, 1},
                                     {1, -1, 0.5f, 0xFFFFFFFF, 1, 1}};
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->BeginScene();
    // Lighting off keeps the white vertex colour as it is; no culling draws the strip whatever its
    // winding.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTexture(0, made);
    ASSERT_EQ(Draw(quad, 0x142, D3DPT_TRIANGLESTRIP, 2), D3D_OK);
    device->EndScene();

    // With a view of kSize pixels, a quarter and three quarters of it fall in the middle of each
    // of the four quadrants the picture is stretched over.
    int quarter = int(d3d9test::kSize) / 4, three = 3 * quarter;
    EXPECT_EQ(PixelAt(quarter, quarter), 0xFF0000u);
    EXPECT_EQ(PixelAt(three, quarter), 0x00FF00u);
    EXPECT_EQ(PixelAt(quarter, three), 0x0000FFu);
    EXPECT_EQ(PixelAt(three, three), 0xFFFFFFu);
    // The texture is unbound from stage 0 before the caller's own reference is released.
    device->SetTexture(0, nullptr);
    made->Release();
}

}  // namespace
