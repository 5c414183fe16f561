/*
 * Keeps one process-wide count of reserved bytes. ReserveBytes adds to it only while the total
 * stays within kProcessBytes, and retries the compare-exchange whenever another thread changed the
 * count first.
 */
#include "com/budget.h"

#include <atomic>

namespace standin {
namespace {
std::atomic<uint64_t> g_reserved{0};
}  // namespace

bool ReserveBytes(uint64_t bytes) {
    uint64_t before = g_reserved.load();
    do {
        if (bytes > kProcessBytes - before) return false;
    } while (!g_reserved.compare_exchange_weak(before, before + bytes));
    return true;
}

void ReleaseBytes(uint64_t bytes) { g_reserved -= bytes; }

uint64_t BytesReserved() { return g_reserved.load(); }

}  // namespace standin
