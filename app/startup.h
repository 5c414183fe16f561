// Start-up, the main loop, the main window's procedure and the teardown.
#pragma once
#include <windows.h>
#include <d3d9.h>

extern D3DMATRIX* g_Projection;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void ReleaseResources();
