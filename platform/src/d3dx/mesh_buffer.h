// The utility library's data buffer: a block of bytes with a reference count.
#pragma once
#include "com/budget.h"
#include <d3dx9core.h>
#include "com/com_object.h"

namespace standin {

class MeshBuffer : public ComObject<ID3DXBuffer> {
public:
    explicit MeshBuffer(BudgetVector<unsigned char> bytes);
    LPVOID GetBufferPointer() override;
    DWORD GetBufferSize() override;

private:
    BudgetVector<unsigned char> bytes_;
};

}  // namespace standin
