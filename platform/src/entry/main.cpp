// The process entry: calls the program's WinMain as the Windows start-up code does.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

int main() {
    static char commandLine[] = "";
    int result = WinMain(reinterpret_cast<HINSTANCE>(0x400000), nullptr, commandLine, SW_SHOWDEFAULT);
    return result & 0xff;  // -1 becomes 255
}
