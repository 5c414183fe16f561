// Fuzzes loading a sound file: the game's LoadWaveBuffer with whatever
// "missi.wav" may hold, through the multimedia file functions, into the
// stand-in's sound system on OpenAL Soft's null output. Buffers are made by
// the real system up to a size a fuzzing run can afford; a larger one is
// refused as a machine without the memory would refuse it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "app/sound.h"
#include "com/com_object.h"
#include "fuzz/fuzz_folder.h"

namespace {

constexpr DWORD kMostBufferBytes = 1 << 16;

class SmallSoundSystem : public standin::ComObject<IDirectSound> {
public:
    explicit SmallSoundSystem(LPDIRECTSOUND real) : real_(real) {}
    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, LPUNKNOWN outer) override {
        if (desc && desc->dwBufferBytes > kMostBufferBytes) return DSERR_OUTOFMEMORY;
        return real_->CreateSoundBuffer(desc, buffer, outer);
    }
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override {
        return real_->SetCooperativeLevel(window, level);
    }

private:
    LPDIRECTSOUND real_;
};

LPDIRECTSOUND SoundSystem() {
    static LPDIRECTSOUND system = [] {
        LPDIRECTSOUND real = nullptr;
        if (DirectSoundCreate(nullptr, &real, nullptr) != DS_OK) std::abort();
        return static_cast<LPDIRECTSOUND>(new SmallSoundSystem(real));
    }();
    return system;
}

}  // namespace

// The stand-in's line for every file it refuses would fill the run's log: its
// standard error stream goes nowhere. The sanitizers and libFuzzer write their
// reports to the process's own standard error all the same.
// The loader takes the file's whole path, so the process stays in the folder
// it started in, where libFuzzer finds the inputs it is given by name.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (FILE* nowhere = std::fopen("/dev/null", "w")) stderr = nowhere;
    char here[4096];
    if (getcwd(here, sizeof here)) {
        fuzz::WorkingFolder();
        if (chdir(here) != 0) std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A new file each time: rewriting one in place makes the file system flush it.
    static const std::string path = fuzz::WorkingFolder() + "/missi.wav";
    std::remove(path.c_str());
    fuzz::WriteInWorkingFolder("missi.wav", data, size);
    LPDIRECTSOUND system = SoundSystem();
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    if (LoadWaveBuffer(&system, &buffer, path.c_str()) == 0) {
        buffer->Release();
    }
    return 0;
}
