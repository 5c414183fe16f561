// The sound system and its six sound buffers.
#pragma once
#include <windows.h>
#include <dsound.h>

// Each value indexes both g_Sounds and winmain's sound file list, in the same order. SOUND_COUNT
// sizes both arrays.
enum SoundSlot {
    SOUND_LAUNCH = 0,
    SOUND_MUSIC = 1,
    SOUND_IMPACT = 2,
    SOUND_THRUST_UP = 3,
    SOUND_THRUST_DOWN = 4,
    SOUND_FENCE = 5,
    SOUND_COUNT = 6
};

extern LPDIRECTSOUND g_SoundSystem;
extern LPDIRECTSOUNDBUFFER g_Sounds[SOUND_COUNT];

HRESULT OpenSoundSystem(HWND mainWindow, LPDIRECTSOUND* soundSystem);
HRESULT LoadWaveBuffer(LPDIRECTSOUND* soundSystem, LPDIRECTSOUNDBUFFER* buffer, const char* fileName);
