#pragma once

// The script class "JEX::Common::Core::Exception": the script's face of a runtime exception.
// It shares its record with the runtime exceptions thrown from it or made into it, shows the
// record's identity and message and the innermost traced source position, and renders the
// system's exception text.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/interfaces/exception_interface.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/vm/stack_digest.h>

#include <jex/types/exception.h>
#include <jex/types/parcel.h>
#include <jex/types/symbol.h>

#include <memory>
#include <vector>

namespace jex::objects::core {

class ExceptionObject : public Object, public IJEXExceptionObject {
public:
    ExceptionObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ExceptionObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // A share of the record; asking an object that has none is a broken invariant.
    std::shared_ptr<jex_exception_info> exceptionInfo() override;
    void setExceptionInfo(const std::shared_ptr<jex_exception_info>& info) override;

    // A clone gets its own copy of the record, so throwing it leaves the source untouched.
    void onCloning(IJEXObject& target) const override;
    Parcel onMarshalling() override;
    void onUnmarshalling(Parcel& parcel) override;

protected:
    // The innermost frame of the record's stack trace; an empty digest when there is none.
    vm::StackDigest vmStackTop() const;
    // The record, empty until one is given: for readers that must not fail without one.
    const std::shared_ptr<jex_exception_info>& record() const noexcept { return mInfo; }

private:
    Variant constructor(std::vector<Variant>&& args);
    Variant fncToString(std::vector<Variant>&& args) const;

    // Empty only until the constructor, setExceptionInfo, cloning or unmarshalling gives one.
    std::shared_ptr<jex_exception_info> mInfo;

    JEX_CORE_CLASS_GLUE(ExceptionObject)
};

} // namespace jex::objects::core
