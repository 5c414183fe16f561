#include "dsound/sound_buffer.h"

#include <AL/alext.h>

#include <cstring>
#include <new>

#include "com/allocate.h"
#include "com/report.h"
#include "dsound/sound_system.h"

namespace standin {

namespace {

// The buffer goes up to OpenAL as a queue of pieces of this many frames, so that
// no more than one piece is ever held twice over while it goes up.
const DWORD kPieceFrames = 1 << 15;

// Each mono frame twice over, as one two-channel frame.
void DoubleMono(const unsigned char* mono, DWORD frames, DWORD frameBytes, unsigned char* stereo) {
    for (DWORD i = 0; i < frames; ++i) {
        std::memcpy(stereo + (size_t)i * frameBytes * 2, mono + (size_t)i * frameBytes, frameBytes);
        std::memcpy(stereo + (size_t)i * frameBytes * 2 + frameBytes, mono + (size_t)i * frameBytes, frameBytes);
    }
}

}  // namespace

SoundBuffer* SoundBuffer::Create(SoundSystem* system, const PcmFormat& format, DWORD bytes) {
    SoundBuffer* buffer = new (std::nothrow) SoundBuffer(system, format);
    if (!buffer) return nullptr;
    if (!buffer->Allocate(bytes) || !buffer->source_ || !buffer->Upload(0, bytes, 0, 0)) {
        buffer->Release();
        return nullptr;
    }
    return buffer;
}

// Silence until the first unlock, and OpenAL's pieces of it. False when the
// bytes cannot be had.
bool SoundBuffer::Allocate(DWORD bytes) {
    bool eightBit = format_.alFormat == AL_FORMAT_STEREO8;
    DWORD frames = bytes / format_.blockAlign;
    // OpenAL keeps a mono buffer's frames doubled, as two channels.
    uint64_t played = uint64_t(frames) * format_.blockAlign * (format_.channels == 1 ? 2 : 1);
    if (!played_.Hold(played)) return false;
    if (!TryAssign(&bytes_, bytes, (unsigned char)(eightBit ? 0x80 : 0x00))) return false;
    if (!TryAssign(&pieces_, (frames + kPieceFrames - 1) / kPieceFrames, ALuint(0))) return false;
    system_->MakeCurrent();
    alGetError();
    alGenBuffers((ALsizei)pieces_.size(), pieces_.data());
    if (alGetError() == AL_NO_ERROR) return true;
    pieces_.clear();
    return false;
}

SoundBuffer::SoundBuffer(SoundSystem* system, const PcmFormat& format)
    : system_(system), format_(format) {
    system_->AddRef();
    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) source_ = 0;
    // Every buffer goes up with two channels, which OpenAL never places in space:
    // each plays at full level on its own side, with no spreading.
    if (source_ && alIsExtensionPresent("AL_SOFT_direct_channels"))
        alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
}

SoundBuffer::~SoundBuffer() {
    system_->MakeCurrent();
    if (source_) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }
    if (!pieces_.empty()) alDeleteBuffers((ALsizei)pieces_.size(), pieces_.data());
    system_->Release();
}

bool SoundBuffer::SourcePlaying() {
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

DWORD SoundBuffer::SourcePosition() {
    ALint frame = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &frame);
    return frame > 0 ? (DWORD)frame * format_.blockAlign : 0;
}

void SoundBuffer::MoveSource(DWORD position) {
    alSourcei(source_, AL_SAMPLE_OFFSET, (ALint)(position / format_.blockAlign));
}

bool SoundBuffer::InBuffer(const void* pointer, DWORD bytes) const {
    const unsigned char* start = bytes_.data();
    const unsigned char* at = static_cast<const unsigned char*>(pointer);
    return at >= start && at <= start + bytes_.size() && bytes <= (DWORD)(start + bytes_.size() - at);
}

bool SoundBuffer::PieceHolds(size_t piece, DWORD offset, DWORD bytes) const {
    uint64_t start = uint64_t(piece) * kPieceFrames * format_.blockAlign;
    uint64_t end = start + uint64_t(kPieceFrames) * format_.blockAlign;
    return bytes > 0 && offset < end && uint64_t(offset) + bytes > start;
}

// OpenAL takes whole frames and refuses new data for a buffer a source holds,
// so the source lets go of its pieces while those that hold the bytes given go
// up again, and picks up where it was.
// DirectSound plays a mono buffer at full level on both sides, where OpenAL
// would pan a mono source to the centre (about 0.59 a side): its frames go up
// doubled, as two channels, a piece at a time.
bool SoundBuffer::Upload(DWORD offset1, DWORD bytes1, DWORD offset2, DWORD bytes2) {
    DWORD frames = (DWORD)bytes_.size() / format_.blockAlign;
    BudgetVector<unsigned char> doubled;
    DWORD mostFrames = frames < kPieceFrames ? frames : kPieceFrames;
    if (format_.channels == 1 && !TryAssign(&doubled, (size_t)mostFrames * format_.blockAlign * 2, (unsigned char)0))
        return false;
    system_->MakeCurrent();
    bool playing = SourcePlaying();
    DWORD at = playing ? SourcePosition() : 0;
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alGetError();
    for (size_t piece = 0; piece < pieces_.size(); ++piece) {
        if (!PieceHolds(piece, offset1, bytes1) && !PieceHolds(piece, offset2, bytes2)) continue;
        DWORD first = (DWORD)piece * kPieceFrames;
        DWORD count = frames - first < kPieceFrames ? frames - first : kPieceFrames;
        const unsigned char* upload = bytes_.data() + (size_t)first * format_.blockAlign;
        size_t uploadBytes = (size_t)count * format_.blockAlign;
        if (format_.channels == 1) {
            DoubleMono(upload, count, format_.blockAlign, doubled.data());
            upload = doubled.data();
            uploadBytes *= 2;
        }
        alBufferData(pieces_[piece], format_.alFormat, upload, (ALsizei)uploadBytes, format_.rate);
    }
    alSourceQueueBuffers(source_, (ALsizei)pieces_.size(), pieces_.data());
    ALenum error = alGetError();
    if (playing) {
        MoveSource(at);
        alSourcePlay(source_);
    }
    return error == AL_NO_ERROR;
}

HRESULT SoundBuffer::GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) {
    system_->MakeCurrent();
    DWORD at = SourcePlaying() ? SourcePosition() : position_;
    if (playCursor) *playCursor = at;
    if (writeCursor) *writeCursor = at;
    return DS_OK;
}

HRESULT SoundBuffer::GetStatus(LPDWORD status) {
    if (!status) return DSERR_INVALIDPARAM;
    system_->MakeCurrent();
    *status = 0;
    if (SourcePlaying()) *status = DSBSTATUS_PLAYING | (looping_ ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* audioPtr1, LPDWORD audioBytes1,
                          LPVOID* audioPtr2, LPDWORD audioBytes2, DWORD flags) {
    if (!audioPtr1 || !audioBytes1) return DSERR_INVALIDPARAM;
    DWORD size = (DWORD)bytes_.size();
    if (flags & DSBLOCK_FROMWRITECURSOR) {
        system_->MakeCurrent();
        offset = SourcePlaying() ? SourcePosition() : position_;
    }
    if (flags & DSBLOCK_ENTIREBUFFER) bytes = size;
    if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
    DWORD first = bytes < size - offset ? bytes : size - offset;
    *audioPtr1 = bytes_.data() + offset;
    *audioBytes1 = first;
    if (audioPtr2) *audioPtr2 = bytes > first ? bytes_.data() : nullptr;
    if (audioBytes2) *audioBytes2 = audioPtr2 ? bytes - first : 0;
    return DS_OK;
}

HRESULT SoundBuffer::Unlock(LPVOID audioPtr1, DWORD audioBytes1, LPVOID audioPtr2, DWORD audioBytes2) {
    if (!audioPtr1 || !InBuffer(audioPtr1, audioBytes1)) return DSERR_INVALIDPARAM;
    if (audioPtr2 && !InBuffer(audioPtr2, audioBytes2)) return DSERR_INVALIDPARAM;
    DWORD offset1 = DWORD(static_cast<unsigned char*>(audioPtr1) - bytes_.data());
    DWORD offset2 = audioPtr2 ? DWORD(static_cast<unsigned char*>(audioPtr2) - bytes_.data()) : 0;
    if (Upload(offset1, audioBytes1, offset2, audioPtr2 ? audioBytes2 : 0)) return DS_OK;
    ReportInFile("DirectSound", "the samples could not be handed to OpenAL");
    return DSERR_GENERIC;
}

HRESULT SoundBuffer::Restore() { return DS_OK; }

HRESULT SoundBuffer::SetCurrentPosition(DWORD newPosition) {
    if (newPosition >= bytes_.size()) return DSERR_INVALIDPARAM;
    DWORD aligned = newPosition / format_.blockAlign * format_.blockAlign;
    system_->MakeCurrent();
    if (SourcePlaying()) MoveSource(aligned);
    else position_ = aligned;
    return DS_OK;
}

// A source that is playing goes on from where it is (a new position has already
// moved it); otherwise it starts at the position set, which then falls back to
// the beginning for the time the sound ends on its own.
HRESULT SoundBuffer::Play(DWORD reserved1, DWORD, DWORD flags) {
    if (reserved1 != 0) return DSERR_INVALIDPARAM;
    system_->MakeCurrent();
    looping_ = (flags & DSBPLAY_LOOPING) != 0;
    alSourcei(source_, AL_LOOPING, looping_ ? AL_TRUE : AL_FALSE);
    if (SourcePlaying()) return DS_OK;
    alSourceStop(source_);
    MoveSource(position_);
    alSourcePlay(source_);
    position_ = 0;
    return DS_OK;
}

HRESULT SoundBuffer::Stop() {
    system_->MakeCurrent();
    if (SourcePlaying()) position_ = SourcePosition();
    alSourceStop(source_);
    return DS_OK;
}

}  // namespace standin
