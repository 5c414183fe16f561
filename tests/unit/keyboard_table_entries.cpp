// The key table from virtual-key codes to key positions.
#include <cstring>
#include <gtest/gtest.h>
#include "app/keyboard.h"
#include "dinput/testing.h"

namespace {

HRESULT RefuseInput(HINSTANCE, DWORD, LPDIRECTINPUT*, LPUNKNOWN) { return E_FAIL; }

// The table is written first, whatever the input system does afterwards.
void FillTable(BYTE* table) {
    standin::testing::SetDirectInputCreateHook(RefuseInput);
    LPDIRECTINPUT input = nullptr;
    LPDIRECTINPUTDEVICE keyboard = nullptr;
    EXPECT_EQ(OpenKeyboard(nullptr, nullptr, &input, &keyboard, table), E_FAIL);
    standin::testing::SetDirectInputCreateHook(nullptr);
}

TEST(KeyTable, ThirtyOneEntriesAndNothingElse) {
    BYTE table[256];
    std::memset(table, 0, sizeof(table));
    FillTable(table);
    int filled = 0;
    for (int code = 0; code < 256; code++) filled += table[code] != 0;
    EXPECT_EQ(filled, 31);
    for (int code : {int('0'), int('9'), VK_RETURN, VK_ESCAPE, VK_F1, 0x60 /* keypad 0 */, 0x6A, 0xFF}) {
        EXPECT_EQ(table[code], 0) << code;
    }
}

TEST(KeyTable, PositionsOfAUsKeyboard) {
    BYTE table[256];
    std::memset(table, 0, sizeof(table));
    FillTable(table);
    const struct {
        int virtualKey;
        BYTE keyCode;
    } cases[] = {{VK_SPACE, 0x39}, {'A', 0x1E}, {'D', 0x20}, {'M', 0x32}, {'N', 0x31}, {'Q', 0x10},
                 {'W', 0x11}, {'Z', 0x2C}, {VK_LEFT, 0xCB}, {VK_UP, 0xC8}, {VK_RIGHT, 0xCD}, {VK_DOWN, 0xD0}};
    for (const auto& c : cases) EXPECT_EQ(table[c.virtualKey], c.keyCode) << c.virtualKey;
}

TEST(KeyTable, LeavesOtherEntriesAsTheyWere) {
    BYTE table[256];
    std::memset(table, 0x77, sizeof(table));
    FillTable(table);
    EXPECT_EQ(table['1'], 0x77);
    EXPECT_EQ(table['A'], 0x1E);
}

}  // namespace
