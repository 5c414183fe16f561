// The sound system on the main window and the six sound buffers, each filled
// once from a RIFF WAVE file.
#include "app/sound.h"

#include <mmsystem.h>

// Stays null until OpenSoundSystem succeeds. Teardown releases it only when set.
LPDIRECTSOUND g_SoundSystem = nullptr;
LPDIRECTSOUNDBUFFER g_Sounds[SOUND_COUNT] = {};

// The format record: room for the whole "fmt " chunk of an extensible format.
union WaveFormatRecord {
    // The first 18 bytes are the plain format that the buffer description points to.
    WAVEFORMATEX format;
    BYTE bytes[40];
};

// Uses the default sound device at the normal cooperative level on the main window. Any non-zero
// result counts as failure.
HRESULT OpenSoundSystem(HWND mainWindow, LPDIRECTSOUND* soundSystem) {
    if (DirectSoundCreate(nullptr, soundSystem, nullptr) != 0) return E_FAIL;
    if ((*soundSystem)->SetCooperativeLevel(mainWindow, DSSCL_NORMAL) != 0) return E_FAIL;
    return 0;
}

// Descends into RIFF WAVE, reads "fmt ", ascends, finds "data", makes a buffer of exactly the data
// size, then reads the samples straight into it. Every failure closes the file and releases any
// buffer already made. *buffer is written only on success.
HRESULT LoadWaveBuffer(LPDIRECTSOUND* soundSystem, LPDIRECTSOUNDBUFFER* buffer, const char* fileName) {
    // The file is only read.
    HMMIO file = mmioOpenA(const_cast<LPSTR>(fileName), nullptr, MMIO_READ);
    if (!file) return E_FAIL;

    MMCKINFO riffChunk = {};
    riffChunk.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (mmioDescend(file, &riffChunk, nullptr, MMIO_FINDRIFF) != 0) {
        mmioClose(file, 0);
        return E_FAIL;
    }

    MMCKINFO chunk = {};
    chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(file, &chunk, &riffChunk, MMIO_FINDCHUNK) != 0) {
        mmioClose(file, 0);
        return E_FAIL;
    }

    WaveFormatRecord record = {};
    // Reads at most 40 bytes. For example, a 16-byte PCM chunk reads 16 and leaves the rest of the
    // record zero, so cbSize stays 0.
    LONG formatBytes = chunk.cksize < sizeof(record) ? (LONG)chunk.cksize : (LONG)sizeof(record);
    LONG formatRead = mmioRead(file, reinterpret_cast<HPSTR>(record.bytes), formatBytes);
    if (formatRead == -1) {
        mmioClose(file, 0);
        return E_FAIL;
    }
    // The sound system reads cbSize bytes behind the first 18: never more than
    // the record got from the file.
    LONG extraBytes = formatRead > (LONG)sizeof(WAVEFORMATEX) ? formatRead - (LONG)sizeof(WAVEFORMATEX) : 0;
    // For example, 16 bytes read gives 0 extra bytes, and a full 40-byte read allows cbSize up to
    // 22.
    if (record.format.cbSize > extraBytes) record.format.cbSize = (WORD)extraBytes;
    // Ascending moves back to the end of "fmt ", so the next search covers the chunks that follow
    // inside the RIFF chunk.
    mmioAscend(file, &chunk, 0);

    chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(file, &chunk, &riffChunk, MMIO_FINDCHUNK) != 0) {
        mmioClose(file, 0);
        return E_FAIL;
    }

    DSBUFFERDESC desc = {};
    // The smaller, older descriptor size is accepted; the 3D algorithm field after it is then not
    // read.
    desc.dwSize = sizeof(DSBUFFERDESC1);
    desc.dwFlags = 0;
    desc.dwBufferBytes = chunk.cksize;
    desc.dwReserved = 0;
    desc.lpwfxFormat = &record.format;

    LPDIRECTSOUNDBUFFER created = nullptr;
    if ((*soundSystem)->CreateSoundBuffer(&desc, &created, nullptr) != 0) {
        mmioClose(file, 0);
        return E_FAIL;
    }

    LPVOID part1 = nullptr;
    DWORD part1Bytes = 0;
    LPVOID part2 = nullptr;
    DWORD part2Bytes = 0;
    // DSBLOCK_ENTIREBUFFER ignores the offset and size and locks everything.
    HRESULT result = created->Lock(0, 0, &part1, &part1Bytes, &part2, &part2Bytes, DSBLOCK_ENTIREBUFFER);
    // A lost buffer is restored and locked once more. A second failure falls through to the error
    // check.
    if (result == DSERR_BUFFERLOST) {
        created->Restore();
        result = created->Lock(0, 0, &part1, &part1Bytes, &part2, &part2Bytes, DSBLOCK_ENTIREBUFFER);
    }
    // Failure codes are negative HRESULTs.
    if (result < 0) {
        created->Release();
        mmioClose(file, 0);
        return E_FAIL;
    }

    // The whole buffer must come back as one part, since the samples are read into part1 only.
    if (part1Bytes != chunk.cksize) {
        created->Release();
        mmioClose(file, 0);
        return E_FAIL;
    }

    // The file position is at the start of the "data" chunk after the descent.
    if (mmioRead(file, static_cast<HPSTR>(part1), (LONG)chunk.cksize) == -1) {
        created->Release();
        mmioClose(file, 0);
        return E_FAIL;
    }

    if (created->Unlock(part1, part1Bytes, part2, part2Bytes) < 0) {
        created->Release();
        mmioClose(file, 0);
        return E_FAIL;
    }

    mmioClose(file, 0);
    *buffer = created;
    return 0;
}
