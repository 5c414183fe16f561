// What every platform object shares: a reference count that starts at the
// caller's one reference, the object deleting itself when the last one goes,
// and QueryInterface answering the interfaces the object names.
//
//   class KeyboardDevice : public ComObject<IDirectInputDeviceA, &IID_IDirectInputDeviceA> { ... };
//   class Texture final : public ComObject<IDirect3DTexture9> { ... };  // answers none
//
// The object's own destructor still does its own work (letting go of the device
// it holds, of its OpenAL source, ...); Release reaches it through the virtual
// destructor.
#pragma once
#include <windows.h>

namespace standin {

template <class Interface, const IID*... Iids>
class ComObject : public Interface {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (!((riid == *Iids) || ...)) return E_NOINTERFACE;
        AddRef();
        *object = static_cast<Interface*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ComObject() = default;
    ~ComObject() override = default;

private:
    ULONG references_ = 1;
};

}  // namespace standin
