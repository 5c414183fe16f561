// Fuzzes the parameter file reader with whatever "param.qvd" may hold.
#include <cstddef>
#include <cstdint>
#include "app/params.h"
#include "fuzz/fuzz_folder.h"
#include "game/records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInWorkingFolder("param.qvd", data, size);
    PlayerState player1 = {}, player2 = {};
    LoadParameterFile(&player1, &player2);
    return 0;
}
