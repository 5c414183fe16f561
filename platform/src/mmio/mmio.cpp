// The multimedia file functions over a RiffFile.
#include <mmsystem.h>
#include "mmio/riff_file.h"

using standin::RiffFile;

// When info is given, its wErrorRet reports success or MMIOERR_CANNOTOPEN. The handle is null on
// failure.
HMMIO WINAPI mmioOpenA(LPSTR fileName, LPMMIOINFO info, DWORD openFlags) {
    RiffFile* file = RiffFile::Open(fileName, openFlags);
    if (info) info->wErrorRet = file ? MMSYSERR_NOERROR : MMIOERR_CANNOTOPEN;
    return file ? file->Handle() : nullptr;
}

MMRESULT WINAPI mmioClose(HMMIO mmio, UINT) {
    if (!mmio) return MMSYSERR_INVALHANDLE;
    // A null handle is refused, and any other is taken as one made by mmioOpenA and turned back
    // into its RiffFile.
    return RiffFile::FromHandle(mmio)->Close();
}

LONG WINAPI mmioRead(HMMIO mmio, HPSTR buffer, LONG count) {
    // A null handle reads as -1 rather than an MMRESULT, since this call returns a byte count.
    if (!mmio) return -1;
    return RiffFile::FromHandle(mmio)->Read(buffer, count);
}

MMRESULT WINAPI mmioDescend(HMMIO mmio, LPMMCKINFO chunk, const MMCKINFO* parent, UINT descendFlags) {
    if (!mmio) return MMSYSERR_INVALHANDLE;
    return RiffFile::FromHandle(mmio)->Descend(chunk, parent, descendFlags);
}

MMRESULT WINAPI mmioAscend(HMMIO mmio, LPMMCKINFO chunk, UINT) {
    if (!mmio) return MMSYSERR_INVALHANDLE;
    return RiffFile::FromHandle(mmio)->Ascend(chunk);
}
