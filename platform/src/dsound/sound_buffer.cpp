#include "dsound/sound_buffer.h"

#include <AL/alext.h>

#include <cstring>
#include <new>

#include "dsound/sound_system.h"

namespace standin {

namespace {

// Each mono frame twice over, as one two-channel frame. False when there is no room.
bool DoubleMono(const unsigned char* mono, DWORD frames, DWORD frameBytes, std::vector<unsigned char>* stereo) {
    try {
        stereo->resize((size_t)frames * frameBytes * 2);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (DWORD i = 0; i < frames; ++i) {
        unsigned char* pair = stereo->data() + (size_t)i * frameBytes * 2;
        std::memcpy(pair, mono + (size_t)i * frameBytes, frameBytes);
        std::memcpy(pair + frameBytes, mono + (size_t)i * frameBytes, frameBytes);
    }
    return true;
}

}  // namespace

SoundBuffer* SoundBuffer::Create(SoundSystem* system, const PcmFormat& format, DWORD bytes) {
    SoundBuffer* buffer = new (std::nothrow) SoundBuffer(system, format);
    if (!buffer) return nullptr;
    if (!buffer->Allocate(bytes) || !buffer->alBuffer_ || !buffer->source_ || !buffer->Upload()) {
        buffer->Release();
        return nullptr;
    }
    return buffer;
}

// Silence until the first unlock. False when the bytes cannot be had.
bool SoundBuffer::Allocate(DWORD bytes) {
    bool eightBit = format_.alFormat == AL_FORMAT_STEREO8;
    // OpenAL keeps a mono buffer's frames doubled, as two channels.
    if (!played_.Hold(uint64_t(bytes) * (format_.channels == 1 ? 2 : 1))) return false;
    try {
        bytes_.assign(bytes, eightBit ? 0x80 : 0x00);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

SoundBuffer::SoundBuffer(SoundSystem* system, const PcmFormat& format)
    : system_(system), format_(format) {
    system_->AddRef();
    alGetError();
    alGenBuffers(1, &alBuffer_);
    if (alGetError() != AL_NO_ERROR) alBuffer_ = 0;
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
    if (alBuffer_) alDeleteBuffers(1, &alBuffer_);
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

// OpenAL takes whole frames and refuses new data for a buffer a source holds,
// so the source lets go of it for the upload and picks up where it was.
// DirectSound plays a mono buffer at full level on both sides, where OpenAL
// would pan a mono source to the centre (about 0.59 a side): its frames go up
// doubled, as two channels.
bool SoundBuffer::Upload() {
    DWORD frames = (DWORD)bytes_.size() / format_.blockAlign;
    const unsigned char* upload = bytes_.data();
    size_t uploadBytes = (size_t)frames * format_.blockAlign;
    std::vector<unsigned char> doubled;
    if (format_.channels == 1) {
        if (!DoubleMono(bytes_.data(), frames, format_.blockAlign, &doubled)) return false;
        upload = doubled.data();
        uploadBytes = doubled.size();
    }
    system_->MakeCurrent();
    bool playing = SourcePlaying();
    DWORD at = playing ? SourcePosition() : 0;
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alGetError();
    alBufferData(alBuffer_, format_.alFormat, upload, (ALsizei)uploadBytes, format_.rate);
    bool uploaded = alGetError() == AL_NO_ERROR;
    alSourcei(source_, AL_BUFFER, (ALint)alBuffer_);
    if (playing) {
        MoveSource(at);
        alSourcePlay(source_);
    }
    return uploaded;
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
    return Upload() ? DS_OK : DSERR_GENERIC;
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
