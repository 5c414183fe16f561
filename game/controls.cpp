// The keyboard poll: both players' keys step their control states, with the
// thrust and launch sounds.
#include <cstring>
#include "game/game.h"
#include "app/params.h"
#include "app/sound.h"

ControlState g_Controls1 = {0, 0, 0, 2};
ControlState g_Controls2 = {0, 0, 0, 2};

static const DWORD KEY_STATE_SIZE = 256;

static void StartSound(SoundSlot slot)
{
    if (g_Sounds[slot]) {
        g_Sounds[slot]->SetCurrentPosition(0);
        g_Sounds[slot]->Play(0, 0, 0);
    }
}

static void StopSound(SoundSlot slot)
{
    if (g_Sounds[slot]) {
        g_Sounds[slot]->Stop();
    }
}

// Every key up unless the read succeeds. A device that lost the keyboard
// (the main window went to the background) is acquired again and read once
// more; while the window stays in the background that is refused.
static void ReadKeyboard(LPDIRECTINPUTDEVICE device, BYTE* keyState)
{
    std::memset(keyState, 0, KEY_STATE_SIZE);
    if (!device) {
        return;
    }
    const HRESULT result = device->GetDeviceState(KEY_STATE_SIZE, keyState);
    if (result == DIERR_NOTACQUIRED || result == DIERR_INPUTLOST) {
        device->Acquire();
        std::memset(keyState, 0, KEY_STATE_SIZE);
        device->GetDeviceState(KEY_STATE_SIZE, keyState);
    }
}

static bool KeyPressed(const BYTE* keyState, const BYTE* keyTable, BYTE key)
{
    return (keyState[keyTable[key]] & 0x80) != 0;
}

static void StepThrust(ControlState* controls, bool pressed)
{
    if (pressed) {
        if (controls->thrust != 1) {
            StartSound(SOUND_THRUST_UP);
            StopSound(SOUND_THRUST_DOWN);
        }
        controls->thrust = 1;
    } else {
        if (controls->thrust != 2) {
            StartSound(SOUND_THRUST_DOWN);
            StopSound(SOUND_THRUST_UP);
        }
        controls->thrust = 2;
    }
}

static void StepFire(ControlState* controls, bool pressed)
{
    if (pressed && controls->fire == 0) {
        StartSound(SOUND_LAUNCH);
        controls->fire = 1;
    }
}

static void SetSteering(ControlState* controls, BYTE right, BYTE left)
{
    controls->steerRight = right;
    controls->steerLeft = left;
}

// One chain for both players: player 2 is reached only when no row of player 1 applies.
static void StepSteering(const BYTE* keyState, const BYTE* keyTable)
{
    if (KeyPressed(keyState, keyTable, g_KeySteerRight1)) {
        SetSteering(&g_Controls1, 1, 0);
    } else if (KeyPressed(keyState, keyTable, g_KeySteerLeft1)) {
        SetSteering(&g_Controls1, 0, 1);
    } else if (g_Controls1.steerLeft == 1) {
        SetSteering(&g_Controls1, 0, 2);
    } else if (g_Controls1.steerRight == 1) {
        SetSteering(&g_Controls1, 2, 0);
    } else if (KeyPressed(keyState, keyTable, g_KeySteerRight2)) {
        SetSteering(&g_Controls2, 1, 0);
    } else if (KeyPressed(keyState, keyTable, g_KeySteerLeft2)) {
        SetSteering(&g_Controls2, 0, 1);
    } else if (g_Controls2.steerLeft == 1) {
        SetSteering(&g_Controls2, 0, 2);
    } else if (g_Controls2.steerRight == 1) {
        SetSteering(&g_Controls2, 2, 0);
    }
}

void PollControls(LPDIRECTINPUTDEVICE* keyboardDevice, BYTE* keyTable)
{
    BYTE keyState[KEY_STATE_SIZE];
    ReadKeyboard(*keyboardDevice, keyState);

    StepThrust(&g_Controls1, KeyPressed(keyState, keyTable, g_KeyThrust1));
    StepFire(&g_Controls1, KeyPressed(keyState, keyTable, g_KeyFire1));
    StepFire(&g_Controls2, KeyPressed(keyState, keyTable, g_KeyFire2));
    StepThrust(&g_Controls2, KeyPressed(keyState, keyTable, g_KeyThrust2));
    StepSteering(keyState, keyTable);
}
