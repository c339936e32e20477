#pragma once

// An object of the module made through its class object, with one reference for the caller.

#include <merrow/interfaces.h>

#include <gtest/gtest.h>

namespace merrow::test {

template <typename T>
T* make(const QUuid& clsid, const QUuid& iid) {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(DllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    if (!factory)
        return nullptr;
    T* object = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, iid, reinterpret_cast<void**>(&object)), S_OK);
    factory->Release();
    return object;
}

} // namespace merrow::test
