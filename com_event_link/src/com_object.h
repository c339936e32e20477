#pragma once

// What every object of the module shares: its reference count, its part in the module's lock
// count (DllCanUnloadNow), and a class object that makes it.

#include <merrow/interfaces.h>

#include <atomic>
#include <cstdint>

namespace merrow {

// Objects alive plus server locks.
std::atomic<long>& moduleLockCount();

template <typename Derived>
class ComObject {
public:
    ComObject() { ++moduleLockCount(); }
    virtual ~ComObject() { --moduleLockCount(); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    std::uint32_t addRef() { return ++mRefs; }
    std::uint32_t release() {
        const std::uint32_t left = --mRefs;
        if (left == 0)
            delete static_cast<Derived*>(this);
        return left;
    }

private:
    std::atomic<std::uint32_t> mRefs{1};
};

// The class object of one class: makes plain instances; aggregation is not offered here.
template <typename Made>
class ClassFactory final : public IClassFactory, public ComObject<ClassFactory<Made>> {
public:
    HRESULT QueryInterface(const QUuid& iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return this->addRef(); }
    std::uint32_t Release() override { return this->release(); }
    HRESULT CreateInstance(IUnknown* outer, const QUuid& iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        Made* made = new Made();
        const HRESULT hr = made->QueryInterface(iid, object);
        made->Release();
        return hr;
    }
    HRESULT LockServer(bool lock) override {
        lock ? ++moduleLockCount() : --moduleLockCount();
        return S_OK;
    }
};

} // namespace merrow
