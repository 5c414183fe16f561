#include "com/report.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

namespace standin {
namespace {

// Room for a line as formatted, before it is escaped and cut: a path at most.
const size_t kMostFormatted = 4096;

std::mutex g_lock;
std::unordered_set<std::string> g_said;
unsigned long g_repeats = 0;
bool g_saidAny = false;

std::mutex g_filesLock;
FileBeingRead* g_newestFile = nullptr;

void SayRepeats() {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_repeats > 0) std::fprintf(stderr, "(the lines above came %lu more times)\n", g_repeats);
    g_repeats = 0;
}

bool Printable(unsigned char c) { return c >= 0x20 && c < 0x7f; }

// How many characters the byte takes once written: itself, \n, or \x01.
size_t Width(unsigned char c) {
    if (Printable(c)) return 1;
    return c == '\n' || c == '\r' || c == '\t' ? 2 : 4;
}

// Writes the bytes escaped at `out`, which has room for their width, and
// returns where they end.
char* WriteEscaped(char* out, const unsigned char* text, size_t length) {
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = text[i];
        if (Printable(c)) {
            *out++ = char(c);
        } else if (c == '\n' || c == '\r' || c == '\t') {
            *out++ = '\\';
            *out++ = c == '\n' ? 'n' : c == '\r' ? 'r' : 't';
        } else {
            *out++ = '\\';
            *out++ = 'x';
            *out++ = kHex[c >> 4];
            *out++ = kHex[c & 15];
        }
    }
    return out;
}

// The bytes from the start that fit in `room` characters once escaped.
size_t FitsFromStart(const unsigned char* text, size_t length, size_t room) {
    size_t used = 0, i = 0;
    for (; i < length && used + Width(text[i]) <= room; ++i) used += Width(text[i]);
    return i;
}

// The line as it is written: escaped, and no longer than kLongestLine. Made
// without allocating, so that a line is said however short memory is.
void Line(const char* raw, char (&line)[kLongestLine + 1]) {
    const unsigned char* text = reinterpret_cast<const unsigned char*>(raw);
    size_t length = std::strlen(raw), width = 0;
    for (size_t i = 0; i < length; ++i) width += Width(text[i]);
    if (width <= kLongestLine) {
        *WriteEscaped(line, text, length) = 0;
        return;
    }
    // The reason comes last: the end is kept as well as the beginning.
    const size_t head = kLongestLine * 3 / 5, tail = kLongestLine - head - 3;
    size_t kept = FitsFromStart(text, length, head);
    size_t from = length, used = 0;
    while (from > kept && used + Width(text[from - 1]) <= tail) used += Width(text[--from]);
    char* end = WriteEscaped(line, text, kept);
    std::memcpy(end, "...", 3);
    *WriteEscaped(end + 3, text + from, length - from) = 0;
}

void Say(const char* text) {
    char line[kLongestLine + 1];
    Line(text, line);
    std::lock_guard<std::mutex> hold(g_lock);
    bool first = false;
    try {
        first = g_said.insert(line).second;
    } catch (...) {
        first = true;  // no room to remember it: say it anyway
    }
    if (first) {
        std::fprintf(stderr, "%s\n", line);
        g_saidAny = true;
    } else if (g_repeats++ == 0) {
        std::atexit(SayRepeats);
    }
}

// A line cut short here ends in "..." like any other cut.
void Format(char (&text)[kMostFormatted], const char* format, va_list args) {
    int length = std::vsnprintf(text, sizeof text, format, args);
    if (length < 0) text[0] = 0;
    else if (size_t(length) >= sizeof text) std::memcpy(text + sizeof text - 4, "...", 4);
}

}  // namespace

bool Reported() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_saidAny;
}

void Report(const char* format, ...) {
    char text[kMostFormatted];
    va_list args;
    va_start(args, format);
    Format(text, format, args);
    va_end(args);
    Say(text);
}

void ReportInFile(const char* call, const char* format, ...) {
    char what[kMostFormatted];
    va_list args;
    va_start(args, format);
    Format(what, format, args);
    va_end(args);
    char text[kMostFormatted];
    {
        std::lock_guard<std::mutex> hold(g_filesLock);
        if (g_newestFile) std::snprintf(text, sizeof text, "%s: %s: %s", call, g_newestFile->name().c_str(), what);
        else std::snprintf(text, sizeof text, "%s: %s", call, what);
    }
    Say(text);
}

std::string Quoted(const char* text, size_t length) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t kept = FitsFromStart(bytes, length, kLongestQuote);
    char quoted[kLongestQuote + 6] = "\"";
    char* end = WriteEscaped(quoted + 1, bytes, kept);
    if (kept < length) end = static_cast<char*>(std::memcpy(end, "...", 3)) + 3;
    *end++ = '"';
    return std::string(quoted, end);
}

FileBeingRead::FileBeingRead(const char* name) : name_(name ? name : "") {
    std::lock_guard<std::mutex> hold(g_filesLock);
    before_ = g_newestFile;
    if (before_) before_->after_ = this;
    g_newestFile = this;
}

FileBeingRead::~FileBeingRead() {
    std::lock_guard<std::mutex> hold(g_filesLock);
    if (before_) before_->after_ = after_;
    if (after_) after_->before_ = before_;
    else g_newestFile = before_;
}

}  // namespace standin
