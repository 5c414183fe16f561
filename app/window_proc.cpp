// The main window's procedure: Escape released closes the game; the window's
// destruction releases the platform objects and ends the message loop.
#include <windows.h>
#include <d3d9.h>
#include <dinput.h>
#include <dsound.h>
#include "app/keyboard.h"
#include "app/models.h"
#include "app/sound.h"
#include "app/startup.h"
#include "app/view_device.h"
#include "game/records.h"

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ReleaseResources();
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_KEYUP && wParam == VK_ESCAPE) {
        DestroyWindow(window);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

static void ReleaseModel(ModelRecord* model) {
    delete[] model->materials;
    if (model->textures) {
        for (DWORD i = 0; i < model->materialCount; i++) {
            if (model->textures[i]) {
                model->textures[i]->Release();
            }
        }
        delete[] model->textures;
    }
    if (model->mesh) {
        model->mesh->Release();
    }
}

// Devices go before the meshes and textures made on them; each of those holds
// what it needs of its device.
void ReleaseResources() {
    if (g_View1Device) g_View1Device->Release();
    if (g_View1Direct3D) g_View1Direct3D->Release();
    if (g_View2Device) g_View2Device->Release();
    if (g_View2Direct3D) g_View2Direct3D->Release();
    if (g_KeyboardDevice) {
        g_KeyboardDevice->Unacquire();
        g_KeyboardDevice->Release();
    }
    if (g_InputSystem) g_InputSystem->Release();
    for (int i = 0; i < SOUND_COUNT; i++) {
        if (g_Sounds[i]) g_Sounds[i]->Release();
    }
    if (g_SoundSystem) g_SoundSystem->Release();
    for (int i = 0; i < 10; i++) {
        if (g_Models[i]) ReleaseModel(g_Models[i]);
    }
}
