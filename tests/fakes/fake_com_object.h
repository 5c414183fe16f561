// The reference count of a unit-test fake. The test (or the fake that made it)
// owns the fake, so Release only counts `references` down, never below 0, and
// never deletes; tests read `references` to see what the game let go.
// QueryInterface answers no interface. A fake that records its calls hears of
// each of the three before it counts.
#pragma once
#include <windows.h>

namespace fakes {

enum class ComCall { QueryInterface, AddRef, Release };

template <class Interface>
class FakeComObject : public Interface {
public:
    HRESULT QueryInterface(REFIID, void** object) override {
        Heard(ComCall::QueryInterface);
        if (object) *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override {
        Heard(ComCall::AddRef);
        return ++references;
    }
    ULONG Release() override {
        Heard(ComCall::Release);
        return references ? --references : 0;
    }

    ULONG references = 1;

protected:
    virtual void Heard(ComCall) {}
};

}  // namespace fakes
