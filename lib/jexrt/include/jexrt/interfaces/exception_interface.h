#pragma once

#include <memory>

namespace jex {

struct jex_exception_info;

// Implemented beside IJEXObject by the script objects that stand for a native exception
// record; found with a dynamic cast.
class IJEXExceptionObject {
public:
    IJEXExceptionObject() = default;
    IJEXExceptionObject(const IJEXExceptionObject&) = default;
    IJEXExceptionObject& operator=(const IJEXExceptionObject&) = default;
    virtual ~IJEXExceptionObject() = default;

    // The record that the object carries.
    virtual std::shared_ptr<jex_exception_info> exceptionInfo() = 0;
    virtual void setExceptionInfo(const std::shared_ptr<jex_exception_info>& info) = 0;
};

} // namespace jex
