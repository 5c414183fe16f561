#include "d3dx/mesh_buffer.h"

namespace standin {

MeshBuffer::MeshBuffer(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

HRESULT MeshBuffer::QueryInterface(REFIID, void** object) {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
}

ULONG MeshBuffer::AddRef() { return ++references_; }

ULONG MeshBuffer::Release() {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

LPVOID MeshBuffer::GetBufferPointer() { return bytes_.empty() ? nullptr : bytes_.data(); }

DWORD MeshBuffer::GetBufferSize() { return static_cast<DWORD>(bytes_.size()); }

}  // namespace standin
