// A Direct3D vertex buffer: its bytes in memory, drawn from there.
#pragma once
#include <cstdint>
#include <vector>
#include <d3d9.h>
#include "com/budget.h"
#include "com/com_object.h"

namespace standin {

class Device;

// What a buffer costs beside its bytes: this object and the bytes' allocation.
// The resident memory of 100,000 buffers of 96 bytes, less their bytes, is 102
// bytes each.
constexpr uint64_t kVertexBufferObjectBytes = 104;

class VertexBuffer final : public ComObject<IDirect3DVertexBuffer9> {
public:
    // The device has checked the arguments; the new buffer holds one reference
    // to it and one of its own, for the caller. None when its bytes cannot be had.
    static VertexBuffer* Create(Device* device, UINT length);

    HRESULT Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD flags) override;
    HRESULT Unlock() override;

    Device* Owner() const { return device_; }
    const uint8_t* Bytes() const { return bytes_.data(); }
    UINT Length() const { return static_cast<UINT>(bytes_.size()); }

private:
    explicit VertexBuffer(Device* device);
    ~VertexBuffer() override;

    Device* device_;
    BudgetHold object_;  // kVertexBufferObjectBytes
    BudgetVector<uint8_t> bytes_;
    int lockCount_ = 0;
};

}  // namespace standin
