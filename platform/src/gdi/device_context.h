// A display device context: the window it draws into and its text attributes.
#pragma once
#include <windows.h>

namespace standin {

struct DeviceContext {
    HWND window = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF backgroundColor = RGB(255, 255, 255);
    int backgroundMode = OPAQUE;
};

DeviceContext* FindDeviceContext(HDC dc);

}  // namespace standin
