// The stand-in's line is said once for each distinct refusal in a run: the same
// refusal again says nothing, and the repeats are summed up in one line when the
// program ends.
#include <cstdlib>
#include <gtest/gtest.h>
#include <d3dx9.h>
#include "fakes/recording_device.h"

namespace {

void RefuseTheSameTextureThriceAndAnotherOnce() {
    fakes::RecordingDevice device;
    IDirect3DTexture9* texture = nullptr;
    for (int i = 0; i < 3; ++i) D3DXCreateTextureFromFileA(&device, "no-such-file.bmp", &texture);
    D3DXCreateTextureFromFileA(&device, "no-such-other-file.bmp", &texture);
    std::exit(0);
}

TEST(RepeatedLines, AreSaidOnceAndCountedAtTheEnd) {
    EXPECT_EXIT(RefuseTheSameTextureThriceAndAnotherOnce(), ::testing::ExitedWithCode(0),
                "^D3DXCreateTextureFromFile: no-such-file\\.bmp: [^\n]*\n"
                "D3DXCreateTextureFromFile: no-such-other-file\\.bmp: [^\n]*\n"
                "\\(the lines above came 2 more times\\)\n$");
}

}  // namespace
