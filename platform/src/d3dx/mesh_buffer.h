// The utility library's data buffer: a block of bytes with a reference count.
#pragma once
#include <vector>
#include <d3dx9core.h>

namespace standin {

class MeshBuffer : public ID3DXBuffer {
public:
    explicit MeshBuffer(std::vector<unsigned char> bytes);
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    LPVOID GetBufferPointer() override;
    DWORD GetBufferSize() override;

private:
    ULONG references_ = 1;
    std::vector<unsigned char> bytes_;
};

}  // namespace standin
