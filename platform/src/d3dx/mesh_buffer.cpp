/*
 * Wraps a byte block as the library's reference-counted buffer; an empty block gives a null
 * pointer and size zero.
 */
#include "d3dx/mesh_buffer.h"

namespace standin {

MeshBuffer::MeshBuffer(BudgetVector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

LPVOID MeshBuffer::GetBufferPointer() { return bytes_.empty() ? nullptr : bytes_.data(); }

DWORD MeshBuffer::GetBufferSize() { return static_cast<DWORD>(bytes_.size()); }

}  // namespace standin
