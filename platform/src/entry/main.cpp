// The process entry: calls the program's WinMain as the Windows start-up code does.
#include <windows.h>
#include <unistd.h>

#include "com/report.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

// A start-up that ends with -1 shows only as the exit status. When nothing on the way
// said why, the likeliest reason is the folder: the game reads param.qvd and every
// data file by its bare name.
static void SayWhyStartupEnded() {
    char folder[4096];
    const char* where = getcwd(folder, sizeof folder) ? folder : "(a folder whose name cannot be read)";
    standin::Report("vellomandry: start-up failed; the game reads param.qvd and its data files "
                    "from the folder it starts in, here %s", where);
}

int main() {
    static char commandLine[] = "";
    int result = WinMain(reinterpret_cast<HINSTANCE>(0x400000), nullptr, commandLine, SW_SHOWDEFAULT);
    if (result == -1 && !standin::Reported()) SayWhyStartupEnded();
    return result & 0xff;  // -1 becomes 255
}
