// The key table from virtual-key codes to key positions: all 31 entries against
// the positions of a US keyboard, and every other entry left as it was.
#include <cstring>
#include <map>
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

// Virtual-key code to key position (set-1 scan code), written out key by key.
const std::map<int, BYTE> kKeyPositions = {
    {0x20, 0x39},  // space bar
    {0x41, 0x1E}, {0x42, 0x30}, {0x43, 0x2E}, {0x44, 0x20}, {0x45, 0x12}, {0x46, 0x21},  // A to F
    {0x47, 0x22}, {0x48, 0x23}, {0x49, 0x17}, {0x4A, 0x24}, {0x4B, 0x25}, {0x4C, 0x26},  // G to L
    {0x4D, 0x32}, {0x4E, 0x31}, {0x4F, 0x18}, {0x50, 0x19}, {0x51, 0x10}, {0x52, 0x13},  // M to R
    {0x53, 0x1F}, {0x54, 0x14}, {0x55, 0x16}, {0x56, 0x2F}, {0x57, 0x11}, {0x58, 0x2D},  // S to X
    {0x59, 0x15}, {0x5A, 0x2C},                                                          // Y, Z
    {0x25, 0xCB}, {0x26, 0xC8}, {0x27, 0xCD}, {0x28, 0xD0},  // left, up, right, down
};

// From a zeroed table (as start-up hands it over) and from one filled with
// something else: the 31 entries are written, the other 225 keep what they held.
TEST(KeyTable, ThirtyOneEntriesAndEveryOtherKept) {
    ASSERT_EQ(kKeyPositions.size(), 31u);
    for (BYTE before : {BYTE(0x00), BYTE(0x77)}) {
        SCOPED_TRACE(testing::Message() << "table filled with " << int(before));
        BYTE table[256];
        std::memset(table, before, sizeof(table));
        FillTable(table);
        for (int code = 0; code < 256; code++) {
            auto entry = kKeyPositions.find(code);
            BYTE expected = entry == kKeyPositions.end() ? before : entry->second;
            EXPECT_EQ(int(table[code]), int(expected)) << "virtual-key code " << code;
        }
    }
}

}  // namespace
