// What libjpeg allocates for a file, counted in the process's budget: its
// memory manager's methods are wrapped, so that every block, row array and
// whole-image coefficient buffer is counted before it is allocated and given
// back when libjpeg frees its pool. A block the budget cannot hold fails as
// libjpeg's own out-of-memory error, and 'refused' says so.
#pragma once
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>

struct JpegMemory {
    jpeg_memory_mgr original{};
    uint64_t pools[JPOOL_NUMPOOLS] = {};  // counted, by pool
    uint64_t virtualBytes = 0;            // asked for, counted once realized
    bool refused = false;
};

// From now on what 'info' allocates is counted in 'memory', which must outlive
// it (client_data points at it).
void CountJpegMemory(j_common_ptr info, JpegMemory* memory);
