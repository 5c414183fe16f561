/*
 * Opens a file through stdio for the multimedia file calls and walks its RIFF chunks. Open
 * measures the file's size once, and ReadFourCC, Descend and Ascend use that size so that no chunk
 * search or jump goes past the end. Descend reads each 8-byte chunk header from the current
 * position and skips chunks that do not match by their stated size, padded to even. On a match it
 * leaves the stream at that chunk's data, and Ascend later moves past the chunk. The handle is the
 * object's own pointer cast both ways, and Close deletes the object, so the handle is dead after
 * it.
 */
#include "mmio/riff_file.h"

#include <cerrno>
#include <cstring>
#include <new>
#include "com/report.h"

namespace standin {

namespace {

// Builds an fopen mode from the two access bits and MMIO_CREATE. Read with create, or any other
// access value, gives nullptr, which Open reports as unsupported flags. Write without create uses
// "r+b" so that an existing file is not truncated.
const char* OpenMode(DWORD openFlags) {
    bool create = (openFlags & MMIO_CREATE) != 0;
    switch (openFlags & 3) {
    case MMIO_READ: return create ? nullptr : "rb";
    case MMIO_WRITE: return create ? "wb" : "r+b";
    case MMIO_READWRITE: return create ? "w+b" : "r+b";
    default: return nullptr;
    }
}

}  // namespace

RiffFile* RiffFile::Open(const char* fileName, DWORD openFlags) {
    const char* mode = OpenMode(openFlags);
    if (!fileName || !mode) {
        Report("mmioOpen: unsupported open flags 0x%x", (unsigned)openFlags);
        return nullptr;
    }
    FILE* stream = std::fopen(fileName, mode);
    if (!stream) {
        Report("mmioOpen: cannot open %s: %s", fileName, std::strerror(errno));
        return nullptr;
    }
    long long size = -1;
    // ftell gives -1 on failure, which leaves size negative and fails the check below. Seeking
    // back to 0 makes reading start at the file's beginning.
    if (std::fseek(stream, 0, SEEK_END) == 0) size = std::ftell(stream);
    if (size < 0 || std::fseek(stream, 0, SEEK_SET) != 0) {
        Report("mmioOpen: cannot seek in %s", fileName);
        std::fclose(stream);
        return nullptr;
    }
    // A write-only file refuses both Read and Descend through readable_.
    bool readable = (openFlags & 3) != MMIO_WRITE;
    RiffFile* file = nullptr;
    try {
        file = new RiffFile(stream, size, readable, fileName);
    } catch (const std::bad_alloc&) {
        Report("mmioOpen: %s: out of memory", fileName);
        std::fclose(stream);
    }
    return file;
}

MMRESULT RiffFile::Close() {
    int result = std::fclose(stream_);
    // The fclose result is kept before the delete, because no member can be touched after it.
    delete this;
    return result == 0 ? MMSYSERR_NOERROR : MMIOERR_CANNOTCLOSE;
}

long long RiffFile::Tell() { return std::ftell(stream_); }

bool RiffFile::Seek(long long position) {
    return position >= 0 && std::fseek(stream_, (long)position, SEEK_SET) == 0;
}

LONG RiffFile::Read(char* buffer, LONG count) {
    // A zero count with a null buffer is accepted and reads nothing.
    if (!readable_ || count < 0 || (count > 0 && !buffer)) return -1;
    size_t got = std::fread(buffer, 1, (size_t)count, stream_);
    // A short read at the end of the file is returned as its count. Only a stream error gives -1,
    // and clearing the flag lets later reads go on.
    if (std::ferror(stream_)) {
        std::clearerr(stream_);
        return -1;
    }
    return (LONG)got;
}

bool RiffFile::ReadFourCC(long long position, DWORD* value) {
    unsigned char bytes[4];
    // The 4 bytes must lie inside the file. They are assembled little-endian, so bytes 01 02 00 00
    // give 0x201.
    if (position + 4 > size_ || !Seek(position) || std::fread(bytes, 1, 4, stream_) != 4) return false;
    *value = (DWORD)bytes[0] | ((DWORD)bytes[1] << 8) | ((DWORD)bytes[2] << 16) | ((DWORD)bytes[3] << 24);
    return true;
}

// Walks the chunks from the current position to the end of the parent (or of
// the file). Each chunk's size is the one the file states, even where the file
// ends sooner: reading the chunk then simply stops at the end of the file.
MMRESULT RiffFile::Descend(MMCKINFO* chunk, const MMCKINFO* parent, UINT flags) {
    if (!chunk || !readable_) return MMSYSERR_INVALPARAM;
    long long start = Tell();
    long long end = size_;
    if (parent) {
        // The parent's end is its data offset plus its stated size. A parent with data at 12 and
        // cksize 100 stops the search at 112, even in a longer file.
        long long parentEnd = (long long)parent->dwDataOffset + parent->cksize;
        if (parentEnd < end) end = parentEnd;
    }
    UINT find = flags & (MMIO_FINDCHUNK | MMIO_FINDRIFF | MMIO_FINDLIST);
    long long position = start;
    // A whole 8-byte header must fit before the end for a chunk to be read.
    while (position >= 0 && position + 8 <= end) {
        MMCKINFO found = {};
        if (!ReadFourCC(position, &found.ckid) || !ReadFourCC(position + 4, &found.cksize)) break;
        long long dataOffset = position + 8;
        long long size = found.cksize;
        found.dwDataOffset = (DWORD)dataOffset;
        bool hasType = found.ckid == FOURCC_RIFF || found.ckid == FOURCC_LIST;
        // The form or list type is read only when the chunk has at least 4 data bytes.
        if (hasType && (size < 4 || !ReadFourCC(dataOffset, &found.fccType))) hasType = false;
        bool match = false;
        switch (find) {
        case 0: match = true; break;
        case MMIO_FINDCHUNK: match = found.ckid == chunk->ckid; break;
        case MMIO_FINDRIFF: match = found.ckid == FOURCC_RIFF && hasType && found.fccType == chunk->fccType; break;
        case MMIO_FINDLIST: match = found.ckid == FOURCC_LIST && hasType && found.fccType == chunk->fccType; break;
        // A combination of more than one find flag is rejected.
        default: return MMSYSERR_INVALPARAM;
        }
        if (match) {
            // The 4-byte type of a RIFF or LIST chunk is skipped, so reading starts at its
            // contents.
            if (!Seek(dataOffset + (hasType ? 4 : 0))) return MMIOERR_CANNOTSEEK;
            *chunk = found;
            return MMSYSERR_NOERROR;
        }
        // Data at 20 with size 5 puts the next header at 20 + 5 + 1 = 26.
        position = dataOffset + size + (size & 1);
    }
    // The start position is restored, so the caller can search again from the same place.
    Seek(start);
    NotFound(chunk, find);
    return MMIOERR_CHUNKNOTFOUND;
}

// A chunk the file lacks is the reason its reader gives up: one line says which.
void RiffFile::NotFound(const MMCKINFO* chunk, UINT find) {
    // The name comes from ckid when searching for a chunk and from fccType otherwise. Unprintable
    // bytes are shown as '?'.
    DWORD id = find == MMIO_FINDCHUNK ? chunk->ckid : chunk->fccType;
    char name[5] = {char(id), char(id >> 8), char(id >> 16), char(id >> 24), 0};
    for (int i = 0; i < 4; i++)
        if (name[i] < ' ' || name[i] > '~') name[i] = '?';
    const char* kind = find == MMIO_FINDRIFF ? "RIFF form" : find == MMIO_FINDLIST ? "LIST" : "chunk";
    if (find == 0) Report("mmioDescend: %s: no chunk where one should start", reading_.name().c_str());
    else Report("mmioDescend: %s: no %s '%s'", reading_.name().c_str(), kind, name);
}

MMRESULT RiffFile::Ascend(MMCKINFO* chunk) {
    if (!chunk) return MMSYSERR_INVALPARAM;
    // Past the data and its pad byte, held to the file's size: data at 20 with cksize 5 gives 26.
    long long behind = (long long)chunk->dwDataOffset + chunk->cksize + (chunk->cksize & 1);
    if (behind > size_) behind = size_;
    return Seek(behind) ? MMSYSERR_NOERROR : MMIOERR_CANNOTSEEK;
}

}  // namespace standin
