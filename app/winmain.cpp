// Start-up in its fixed order, then the message loop that drives both views
// and the keyboard poll until the quit message arrives.
#include <cmath>
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include <dinput.h>
#include <dsound.h>
#include <mmsystem.h>
#include "app/frame_clock.h"
#include "app/keyboard.h"
#include "app/models.h"
#include "app/params.h"
#include "app/quads.h"
#include "app/sound.h"
#include "app/startup.h"
#include "app/view_device.h"
#include "game/game.h"
#include "game/records.h"
#include "math/vecmath.h"

// Set once during start-up; a null result ends start-up.
D3DMATRIX* g_Projection;

// File i is loaded into g_Sounds[i], so this order follows SoundSlot.
static const char* const kSoundFiles[SOUND_COUNT] = {
    "missi.wav", "musik.wav", "impact.wav", "accel.wav", "decel.wav", "elec.wav",
};
// Each file is loaded twice, once on each view's device, into the same slot index.
static const char* const kTextureFiles[5] = {
    "glow.bmp", "eclairs1.bmp", "eclairs2.bmp", "eclairs3.bmp", "eclairs4.bmp",
};
// Mesh j goes to g_Models[2j] on view 1's device and to g_Models[2j+1] on view 2's device.
static const char* const kMeshFiles[5] = {
    "module.x", "module2.x", "laby.x", "missile.x", "coeur.x",
};

// Player 1 starts at z 50 and player 2 at z -50, each with the eye 70 behind along -z and a radius
// of 20.
static PlayerState* NewPlayer(float startZ) {
    PlayerState* player = new PlayerState();
    player->eye = D3DXVECTOR3(0.0f, 0.0f, -70.0f);
    player->worldMatrix = IdentityMatrix();
    player->skid = 0.0f;
    player->turnRate = 0.0f;
    player->speed = 0.0f;
    player->zoom = 0.0f;
    player->heading = 0.0f;
    player->position = D3DXVECTOR3(0.0f, 0.0f, startZ);
    player->missiles = nullptr;
    player->radius = 20.0f;
    player->heartSpin = 0.0f;
    player->collided = 0;
    player->fenceActive = 0;
    player->fireTimer = 0;
    player->lightningFrame = 1;
    return player;
}

// The platform objects made so far stay in their slots; the process ends right after.
static int EndStartup(PlayerState* player1, PlayerState* player2) {
    delete player1;
    delete player2;
    // The process exit code for a failed start-up.
    return -1;
}

// The parameter file comes first, since its view size sets the window, device and projection
// sizes. The devices come before the textures, quads and meshes that are made on them. The
// keyboard is opened only once the window is shown.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    PlayerState* player1 = NewPlayer(50.0f);
    PlayerState* player2 = NewPlayer(-50.0f);
    BYTE keyTable[256];

    if (LoadParameterFile(player1, player2) != 0) {
        return EndStartup(player1, player2);
    }
    // The window sizes are worked out unsigned, so that a parameter file of any
    // view size gives defined numbers; the window system refuses what it cannot show.
    int width = (int)g_ViewWidth;
    int height = (int)g_ViewHeight;

    WNDCLASSEXA windowClass;
    ZeroMemory(&windowClass, sizeof(windowClass));
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_CLASSDC;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "MAINICON");
    windowClass.hCursor = NULL;
    windowClass.hbrBackground = NULL;
    windowClass.lpszMenuName = NULL;
    windowClass.lpszClassName = "VelloMandry";
    windowClass.hIconSm = NULL;
    RegisterClassExA(&windowClass);

    // Window class names are matched without regard to case, so this finds the class registered as
    // VelloMandry. The main window is twice a view's height tall; for example, 480 gives 960.
    HWND mainWindow = CreateWindowExA(0, "Vellomandry", "Vellomandry", WS_OVERLAPPEDWINDOW,
                                      100, 100, width, (int)(2 * g_ViewHeight), GetDesktopWindow(),
                                      NULL, instance, NULL);
    HWND topView = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE,
                                   0, 0, width, height, mainWindow, NULL, instance, NULL);
    // The bottom view starts one row below the top one. For example, with a view height of 480 it
    // starts at y 481.
    HWND bottomView = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE,
                                      0, (int)(g_ViewHeight + 1), width, height, mainWindow, NULL, instance, NULL);

    // View 1's device is made on the top child window and view 2's on the bottom one.
    if (CreateViewDevice(topView, g_ViewWidth, g_ViewHeight, &g_View1Direct3D, &g_View1Device) != 0) {
        return EndStartup(player1, player2);
    }
    if (CreateViewDevice(bottomView, g_ViewWidth, g_ViewHeight, &g_View2Direct3D, &g_View2Device) != 0) {
        return EndStartup(player1, player2);
    }

    if (OpenSoundSystem(mainWindow, &g_SoundSystem) != 0) {
        return EndStartup(player1, player2);
    }
    // A single missing or unreadable sound file ends start-up.
    for (int i = 0; i < SOUND_COUNT; i++) {
        if (LoadWaveBuffer(&g_SoundSystem, &g_Sounds[i], kSoundFiles[i]) != 0) {
            return EndStartup(player1, player2);
        }
    }

    for (int i = 0; i < 5; i++) {
        if (LoadTexture(&g_View1Device, &g_View1Textures[i], kTextureFiles[i]) != 0) {
            return EndStartup(player1, player2);
        }
        if (LoadTexture(&g_View2Device, &g_View2Textures[i], kTextureFiles[i]) != 0) {
            return EndStartup(player1, player2);
        }
    }

    // The || chain stops at the first failure. Each view gets a 20 x 20 and a 100 x 100 quad.
    if (CreateQuad(&g_View1Device, &g_View1Quads[0], 20.0f, 20.0f) != 0 ||
        CreateQuad(&g_View2Device, &g_View2Quads[0], 20.0f, 20.0f) != 0 ||
        CreateQuad(&g_View1Device, &g_View1Quads[1], 100.0f, 100.0f) != 0 ||
        CreateQuad(&g_View2Device, &g_View2Quads[1], 100.0f, 100.0f) != 0) {
        return EndStartup(player1, player2);
    }

    g_FrameClock = NewFrameClock();
    if (!g_FrameClock) {
        return EndStartup(player1, player2);
    }

    g_Projection = NewPerspectiveMatrix(0.7853982f, 50.0f, 300.0f, g_ViewHeight, g_ViewWidth);
    if (!g_Projection) {
        return EndStartup(player1, player2);
    }

    // Both players get the same direction, (0, -0.707, 0.707), a unit vector halfway between -y
    // and +z.
    BuildViewMatrix(*player1, D3DXVECTOR3(0.0f, -0.707f, 0.707f));
    BuildViewMatrix(*player2, D3DXVECTOR3(0.0f, -0.707f, 0.707f));

    // Where the engine glows sit behind a ship: 7.3 across, 16.8 back.
    g_GlowRadius = (float)std::sqrt(16.8 * 16.8 + 7.3 * 7.3);
    // Radius = √(282.24 + 53.29) ≈ 18.32. Angle = asin(-16.8 / 18.32) ≈ asin(-0.917) ≈ -1.16 rad,
    // about -66.5°.
    g_GlowAngle = (float)std::asin(-16.8 / g_GlowRadius);

    for (int j = 0; j < 5; j++) {
        g_Models[2 * j] = LoadModel(kMeshFiles[j], &g_View1Device);
        if (!g_Models[2 * j]) {
            return EndStartup(player1, player2);
        }
        g_Models[2 * j + 1] = LoadModel(kMeshFiles[j], &g_View2Device);
        if (!g_Models[2 * j + 1]) {
            return EndStartup(player1, player2);
        }
    }

    // In foreground mode DirectInput grants the keyboard only while the window is in front, so the
    // window is shown first.
    ShowWindow(mainWindow, SW_SHOWDEFAULT);
    UpdateWindow(mainWindow);

    ZeroMemory(keyTable, sizeof(keyTable));
    if (OpenKeyboard(instance, mainWindow, &g_InputSystem, &g_KeyboardDevice, keyTable) != 0) {
        return EndStartup(player1, player2);
    }
    // The result is not checked; ReadKeyboard acquires again whenever a read is refused.
    g_KeyboardDevice->Acquire();

    // The music restarts from the beginning and loops until teardown.
    if (g_Sounds[SOUND_MUSIC]) {
        g_Sounds[SOUND_MUSIC]->SetCurrentPosition(0);
        g_Sounds[SOUND_MUSIC]->Play(0, 0, DSBPLAY_LOOPING);
    }

    MSG message;
    ZeroMemory(&message, sizeof(message));
    // Queued messages are all handled before any frame runs. After WM_DESTROY releases everything,
    // the posted quit is picked up by the next peek, so the loop ends without drawing on released
    // devices.
    while (message.message != WM_QUIT) {
        if (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }
        // View 1 draws with player 1 as its own player and player 2 as the other, using view 1's
        // mesh copies (even slots) and player 1's controls.
        RunViewFrame(bottomView, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, &g_View1Device,
                     g_View1Textures, g_View1Quads, player1, player2,
                     g_Models[0], g_Models[4], g_Models[6], g_Models[2], g_Models[8], &g_Controls1);
        // The mirror image: players swapped, view 2's mesh copies (odd slots) and player 2's
        // controls.
        RunViewFrame(topView, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, &g_View2Device,
                     g_View2Textures, g_View2Quads, player2, player1,
                     g_Models[3], g_Models[5], g_Models[7], g_Models[1], g_Models[9], &g_Controls2);
        // The keyboard is read once per pass, after both views have drawn.
        PollControls(&g_KeyboardDevice, keyTable);
    }

    // The same case-insensitive class name that was registered at start-up.
    UnregisterClassA("Vellomandry", instance);
    delete player1;
    delete player2;
    return 0;
}
