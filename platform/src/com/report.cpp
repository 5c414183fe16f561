#include "com/report.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_set>

namespace standin {
namespace {

std::mutex g_lock;
std::unordered_set<std::string> g_said;
unsigned long g_repeats = 0;
bool g_saidAny = false;

void SayRepeats() {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_repeats > 0) std::fprintf(stderr, "(the lines above came %lu more times)\n", g_repeats);
    g_repeats = 0;
}

}  // namespace

void Report(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::lock_guard<std::mutex> hold(g_lock);
    bool first = false;
    try {
        first = g_said.insert(text).second;
    } catch (...) {
        first = true;  // no room to remember it: say it anyway
    }
    if (first) {
        std::fprintf(stderr, "%s\n", text);
        g_saidAny = true;
    } else if (g_repeats++ == 0) {
        std::atexit(SayRepeats);
    }
}

bool Reported() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_saidAny;
}

}  // namespace standin
