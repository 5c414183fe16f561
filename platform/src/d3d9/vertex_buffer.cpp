// Direct3D vertex buffers: bytes in memory that the device draws from.
#include "d3d9/vertex_buffer.h"

#include <new>
#include "com/allocate.h"
#include "d3d9/device.h"

namespace standin {

VertexBuffer::VertexBuffer(Device* device) : device_(device) {
    device_->AddRef();
}

VertexBuffer* VertexBuffer::Create(Device* device, UINT length) {
    VertexBuffer* buffer = new (std::nothrow) VertexBuffer(device);
    // If the object's budget cannot be held or its zeroed bytes cannot be had, Release drops the
    // only reference. The destructor then returns the device reference that the constructor took.
    if (buffer &&
        (!buffer->object_.Hold(kVertexBufferObjectBytes) || !TryAssign(&buffer->bytes_, length, uint8_t{0}))) {
        buffer->Release();
        buffer = nullptr;
    }
    return buffer;
}

VertexBuffer::~VertexBuffer() {
    device_->Forget(this);
    device_->Release();
}

HRESULT VertexBuffer::Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD) {
    if (!data) return D3DERR_INVALIDCALL;
    *data = nullptr;
    const uint64_t length = bytes_.size();
    // A size of 0 locks from the offset to the end.
    const uint64_t size = sizeToLock ? sizeToLock : length - (offsetToLock < length ? offsetToLock : length);
    // Both sums run in 64 bits, so a large offset plus size cannot wrap. With 96 bytes, offset 32
    // and size 0 lock bytes 32 to 95, while offset 96 fails even with size 0.
    if (offsetToLock >= length || offsetToLock + size > length) return D3DERR_INVALIDCALL;
    // Each successful Lock adds one to the count and each Unlock takes one away. An Unlock with no
    // lock outstanding fails.
    ++lockCount_;
    *data = bytes_.data() + offsetToLock;
    return D3D_OK;
}

HRESULT VertexBuffer::Unlock() {
    if (lockCount_ == 0) return D3DERR_INVALIDCALL;
    --lockCount_;
    return D3D_OK;
}

}  // namespace standin
