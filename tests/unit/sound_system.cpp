// Opening the sound system on the main window.
#include <gtest/gtest.h>

#include "app/sound.h"
#include "dsound/testing.h"
#include "fakes/fake_sound.h"

namespace {

// The hook takes a plain function, so CreateFake reaches the fixture's fake, and the result it
// should give, through these globals.
fakes::FakeSoundSystem* g_Fake = nullptr;
HRESULT g_CreateResult = DS_OK;

// Checks that the default device is asked for with no outer object, then hands out the fake unless
// a failure was set.
HRESULT CreateFake(const GUID* device, LPDIRECTSOUND* system, LPUNKNOWN outer) {
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(outer, nullptr);
    if (g_CreateResult != DS_OK) return g_CreateResult;
    *system = g_Fake;
    return DS_OK;
}

class SoundSystem : public ::testing::Test {
protected:
    void SetUp() override {
        g_Fake = &fake_;
        g_CreateResult = DS_OK;
        standin::testing::SetDirectSoundCreateHook(CreateFake);
    }
    // Removing the hook keeps it from outliving the fake it points at.
    void TearDown() override { standin::testing::SetDirectSoundCreateHook(nullptr); }
    fakes::FakeSoundSystem fake_;
    LPDIRECTSOUND slot_ = nullptr;
};

TEST_F(SoundSystem, OpensWithNormalCooperation) {
    EXPECT_EQ(OpenSoundSystem(nullptr, &slot_), 0);
    EXPECT_EQ(slot_, &fake_);
    // Level 1 is set on the window passed in, which here is null.
    std::vector<std::string> expected = {"SetCooperativeLevel(1)"};
    EXPECT_EQ(fake_.calls, expected);
}

TEST_F(SoundSystem, NoSoundSystemFails) {
    g_CreateResult = DSERR_NODRIVER;
    // A refused creation is reported as E_FAIL, not as the driver's error.
    EXPECT_EQ(OpenSoundSystem(nullptr, &slot_), E_FAIL);
}

TEST_F(SoundSystem, RefusedCooperationFails) {
    fake_.cooperativeResult = DSERR_INVALIDPARAM;
    EXPECT_EQ(OpenSoundSystem(nullptr, &slot_), E_FAIL);
}

}  // namespace
