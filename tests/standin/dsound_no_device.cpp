// With no audio device the sound system cannot be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <dsound.h>

namespace {

// OpenAL Soft reads the drivers to try once, before the first device opens:
// here none that exists.
struct NoAudioDriver {
    NoAudioDriver() { setenv("ALSOFT_DRIVERS", "no-such-driver", 1); }
} g_NoAudioDriver;

// DirectSoundCreate fails with DSERR_NODRIVER, the pointer it was given comes
// back null, and the stand-in says why in one line on standard error, with how to
// play without sound.
TEST(NoSoundDevice, DirectSoundCreateFailsWithNoDriver) {
    int marker = 0;
    LPDIRECTSOUND system = reinterpret_cast<LPDIRECTSOUND>(&marker);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(DirectSoundCreate(nullptr, &system, nullptr), DSERR_NODRIVER);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(system, nullptr);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("(to play without sound: ALSOFT_DRIVERS=null)"), std::string::npos) << said;
}

}  // namespace
