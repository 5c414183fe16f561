// The parameter file "param.qvd": ten key bytes, then four big-endian values.
#include <cstdio>
#include "app/params.h"
#include "game/records.h"

// Virtual-key codes, looked up through the keyboard's key table when controls are polled.
BYTE g_KeyThrust1, g_KeySteerRight1, g_KeySteerLeft1, g_KeyFire1;
BYTE g_KeyThrust2, g_KeySteerRight2, g_KeySteerLeft2, g_KeyFire2;
DWORD g_ViewWidth, g_ViewHeight;
D3DCOLOR g_AmbientColor;

// The first byte read is the most significant. For example, bytes 00 00 02 80 give 0x280 = 640. At
// end of file fgetc returns EOF, which turns into 0xFFFFFFFF here, so the caller must check feof
// afterwards.
DWORD ReadBigEndian32(FILE* stream) {
    DWORD b0 = (DWORD)fgetc(stream);
    DWORD b1 = (DWORD)fgetc(stream);
    DWORD b2 = (DWORD)fgetc(stream);
    DWORD b3 = (DWORD)fgetc(stream);
    return (b0 << 24) + (b1 << 16) + (b2 << 8) + b3;
}

// The whole file is read before anything is stored: a file that ends early
// changes nothing, and start-up ends.
HRESULT LoadParameterFile(PlayerState* player1, PlayerState* player2) {
    // Binary mode, so no byte is changed by newline translation.
    FILE* file = fopen("param.qvd", "rb");
    if (!file) {
        return E_FAIL;
    }

    int keys[10];
    for (int i = 0; i < 10; i++) {
        keys[i] = fgetc(file);
    }
    DWORD width = ReadBigEndian32(file);
    DWORD height = ReadBigEndian32(file);
    DWORD energy = ReadBigEndian32(file);
    DWORD ambient = ReadBigEndian32(file);
    // feof is set only when a read runs past the end, so a file of exactly 26 bytes passes.
    bool shortFile = feof(file) || ferror(file);
    fclose(file);
    if (shortFile) {
        return E_FAIL;
    }

    // Byte 0 is player 1's thrust key and bytes 2 to 4 are right, left and fire. Bytes 5 and 7 to
    // 9 are the same keys for player 2.
    g_KeyThrust1 = (BYTE)keys[0];
    g_KeySteerRight1 = (BYTE)keys[2];
    g_KeySteerLeft1 = (BYTE)keys[3];
    g_KeyFire1 = (BYTE)keys[4];
    g_KeyThrust2 = (BYTE)keys[5];
    g_KeySteerRight2 = (BYTE)keys[7];
    g_KeySteerLeft2 = (BYTE)keys[8];
    g_KeyFire2 = (BYTE)keys[9];

    g_ViewWidth = width;
    g_ViewHeight = height;
    // Both players start with the same energy, converted to float.
    player1->energy = (float)energy;
    player2->energy = (float)energy;
    // The one byte is repeated into blue, green and red with alpha 0. For example, 0x40 gives
    // 0x00404040, an even grey.
    g_AmbientColor = ambient + (ambient << 8) + (ambient << 16);
    return 0;
}
