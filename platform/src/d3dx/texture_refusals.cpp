/*
 * Remembers, under one lock, why recently refused image files were refused, so that a file with
 * the same name, size and modification time is answered with its old reason and not read again; at
 * most 32 refusals are kept, the oldest dropped first.
 */
#include "d3dx/texture_refusals.h"

#include <deque>
#include <mutex>

namespace standin {
namespace {

struct Refusal {
    FileStamp file;
    std::string why;
};

const size_t kMostRemembered = 32;

std::mutex g_lock;
std::deque<Refusal> g_refusals;  // the latest last

// The name is compared last, so the cheaper numeric fields turn away most mismatches before any
// string comparison.
bool Same(const FileStamp& a, const FileStamp& b) {
    return a.size == b.size && a.seconds == b.seconds && a.nanoseconds == b.nanoseconds && a.name == b.name;
}

}  // namespace

bool RefusedBefore(const FileStamp& file, std::string* why) {
    std::lock_guard<std::mutex> hold(g_lock);
    for (const Refusal& refusal : g_refusals) {
        if (!Same(refusal.file, file)) continue;
        *why = refusal.why;
        return true;
    }
    return false;
}

void RememberRefusal(const FileStamp& file, const std::string& why) {
    std::lock_guard<std::mutex> hold(g_lock);
    try {
        // When the deque is full, the oldest refusal goes before the newest is added, so the count
        // never passes kMostRemembered.
        if (g_refusals.size() == kMostRemembered) g_refusals.pop_front();
        g_refusals.push_back(Refusal{file, why});
    } catch (const std::bad_alloc&) {
        // not remembered: the next ask decodes the file again
    }
}

}  // namespace standin
