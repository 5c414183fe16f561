/*
 * Counts libjpeg's memory in the process budget by replacing its memory manager's methods with
 * wrappers. Each wrapper finds its JpegMemory through client_data, counts the bytes, then calls
 * the saved original method. Whole-image arrays are only noted when requested and are counted
 * together when realized. Freeing a pool, or destroying the manager, gives back what was counted
 * for it.
 */
#include "d3dx/image/jpeg_memory.h"

#include <jerror.h>
#include "com/budget.h"

static JpegMemory* MemoryOf(j_common_ptr info) { return static_cast<JpegMemory*>(info->client_data); }

// Counts 'bytes' in 'pool', or fails the decoding as libjpeg fails when the
// system has no memory for it.
static void Count(j_common_ptr info, int pool, uint64_t bytes) {
    JpegMemory* memory = MemoryOf(info);
    if (pool < 0 || pool >= JPOOL_NUMPOOLS) return;  // libjpeg refuses the pool itself
    // refused lets the caller tell a budget refusal from libjpeg's other errors. ERREXIT1 goes to
    // the error handler and does not come back here, so nothing is added to the pool.
    if (!standin::ReserveBytes(bytes)) {
        memory->refused = true;
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    }
    // Counts are kept per pool, so freeing one pool gives back exactly what was counted in it.
    memory->pools[pool] += bytes;
}

// A row array: the rows' pointers, and rows that libjpeg widens to its SIMD
// alignment.
static uint64_t SampleArrayBytes(JDIMENSION samplesPerRow, JDIMENSION rows) {
    // Each row is rounded up to 64 samples. For example, 100 samples a row over 10 rows, with
    // 8-byte pointers, counts 10 x (128 + 8) = 1360 bytes.
    const uint64_t wide = (uint64_t(samplesPerRow) + 63) / 64 * 64;
    return uint64_t(rows) * (wide * sizeof(JSAMPLE) + sizeof(JSAMPROW));
}

static uint64_t BlockArrayBytes(JDIMENSION blocksPerRow, JDIMENSION rows) {
    return uint64_t(rows) * (uint64_t(blocksPerRow) * sizeof(JBLOCK) + sizeof(JBLOCKROW));
}

static void* AllocSmall(j_common_ptr info, int pool, size_t bytes) {
    // The bytes are counted before allocating, so a refusal leaves nothing allocated.
    Count(info, pool, bytes);
    return MemoryOf(info)->original.alloc_small(info, pool, bytes);
}

static void* AllocLarge(j_common_ptr info, int pool, size_t bytes) {
    Count(info, pool, bytes);
    return MemoryOf(info)->original.alloc_large(info, pool, bytes);
}

static JSAMPARRAY AllocSampleArray(j_common_ptr info, int pool, JDIMENSION samplesPerRow, JDIMENSION rows) {
    Count(info, pool, SampleArrayBytes(samplesPerRow, rows));
    return MemoryOf(info)->original.alloc_sarray(info, pool, samplesPerRow, rows);
}

static JBLOCKARRAY AllocBlockArray(j_common_ptr info, int pool, JDIMENSION blocksPerRow, JDIMENSION rows) {
    Count(info, pool, BlockArrayBytes(blocksPerRow, rows));
    return MemoryOf(info)->original.alloc_barray(info, pool, blocksPerRow, rows);
}

// A whole-image array is only described when it is asked for; libjpeg
// allocates all of them at once when the decoding starts.
static jvirt_sarray_ptr RequestSampleImage(j_common_ptr info, int pool, boolean zero, JDIMENSION samplesPerRow,
                                           JDIMENSION rows, JDIMENSION access) {
    // Nothing is allocated yet, so the size is only noted until the arrays are realized.
    MemoryOf(info)->virtualBytes += SampleArrayBytes(samplesPerRow, rows);
    return MemoryOf(info)->original.request_virt_sarray(info, pool, zero, samplesPerRow, rows, access);
}

static jvirt_barray_ptr RequestBlockImage(j_common_ptr info, int pool, boolean zero, JDIMENSION blocksPerRow,
                                          JDIMENSION rows, JDIMENSION access) {
    MemoryOf(info)->virtualBytes += BlockArrayBytes(blocksPerRow, rows);
    return MemoryOf(info)->original.request_virt_barray(info, pool, zero, blocksPerRow, rows, access);
}

static void RealizeImages(j_common_ptr info) {
    JpegMemory* memory = MemoryOf(info);
    const uint64_t bytes = memory->virtualBytes;
    // The total is cleared before counting, so the noted requests are counted at most once, even
    // when Count jumps out.
    memory->virtualBytes = 0;
    Count(info, JPOOL_IMAGE, bytes);
    memory->original.realize_virt_arrays(info);
}

static void Give(JpegMemory* memory, int pool) {
    standin::ReleaseBytes(memory->pools[pool]);
    memory->pools[pool] = 0;
}

static void FreePool(j_common_ptr info, int pool) {
    JpegMemory* memory = MemoryOf(info);
    memory->original.free_pool(info, pool);
    // Pool numbers outside the range were never counted, so nothing is given back for them.
    if (pool < 0 || pool >= JPOOL_NUMPOOLS) return;
    Give(memory, pool);
    // Freeing the image pool also drops requests that were never realized.
    if (pool == JPOOL_IMAGE) memory->virtualBytes = 0;
}

static void SelfDestruct(j_common_ptr info) {
    JpegMemory* memory = MemoryOf(info);
    memory->original.self_destruct(info);
    for (int pool = 0; pool < JPOOL_NUMPOOLS; pool++) Give(memory, pool);
    memory->virtualBytes = 0;
}

void CountJpegMemory(j_common_ptr info, JpegMemory* memory) {
    info->client_data = memory;
    // The original table is copied before its entries are replaced, so each wrapper calls
    // libjpeg's own method. Bytes allocated before this call were never counted, and freeing them
    // gives nothing back.
    memory->original = *info->mem;
    info->mem->alloc_small = AllocSmall;
    info->mem->alloc_large = AllocLarge;
    info->mem->alloc_sarray = AllocSampleArray;
    info->mem->alloc_barray = AllocBlockArray;
    info->mem->request_virt_sarray = RequestSampleImage;
    info->mem->request_virt_barray = RequestBlockImage;
    info->mem->realize_virt_arrays = RealizeImages;
    info->mem->free_pool = FreePool;
    info->mem->self_destruct = SelfDestruct;
}
