// A RIFF file opened through the multimedia file functions: a stdio stream
// that knows its size, so that no chunk search ever reads past the end.
#pragma once
#include <cstdio>
#include <mmsystem.h>
#include "com/report.h"

namespace standin {

class RiffFile {
public:
    static RiffFile* Open(const char* fileName, DWORD openFlags);
    static RiffFile* FromHandle(HMMIO mmio) { return reinterpret_cast<RiffFile*>(mmio); }
    HMMIO Handle() { return reinterpret_cast<HMMIO>(this); }

    MMRESULT Close();
    LONG Read(char* buffer, LONG count);
    MMRESULT Descend(MMCKINFO* chunk, const MMCKINFO* parent, UINT flags);
    MMRESULT Ascend(MMCKINFO* chunk);

private:
    RiffFile(FILE* stream, long long size, bool readable, const char* name)
        : stream_(stream), size_(size), readable_(readable), reading_(name) {}
    long long Tell();
    bool Seek(long long position);
    bool ReadFourCC(long long position, DWORD* value);
    void NotFound(const MMCKINFO* chunk, UINT find);

    FILE* stream_;
    long long size_;
    bool readable_;
    // Named in the lines said while the file is open: those that say why a
    // search failed, and the sound system's about the file's sound.
    FileBeingRead reading_;
};

}  // namespace standin
