#pragma once

// The script class "JEX::Compatible::V51::System::Exception": the error object of the
// previous generation (a namespace such as "RTM", a code, sub-code 0 and a message in the
// old wording), and the raising of such errors for every compatibility class. The wording
// comes from message tables that the compatibility scripts load at run time; an exception map,
// loaded the same way, turns the runtime's own errors into previous-generation ones when they
// reach a compatibility application. Both tables are shared by every actor of the process.

#include <jex_core/class_glue.h>
#include <jex_core/objects/exception_object.h>

#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::compatible {

class Q_DECL_EXPORT ExceptionObject : public core::ExceptionObject {
public:
    ExceptionObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ExceptionObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // A native record becomes the previous generation's error its identity is mapped to.
    void setExceptionInfo(const std::shared_ptr<jex_exception_info>& info) override;

    // The loaded text for the actor's locale, the namespace and the code, its "%s" (and "%d",
    // "%x") filled with the arguments in order; a placeholder without an argument stays empty.
    static string_t formatMessage(const ActorContext& context, const string_t& ns, std::int64_t code,
                                  const string_t& arg1, const string_t& arg2, const string_t& arg3,
                                  const string_t& arg4);
    // Raises the error with that text, or, when no text is loaded for it, with its namespace
    // and code ("SEC-11").
    [[noreturn]] static void throwException(const ActorContext& context, const string_t& ns, std::int64_t code,
                                            const string_t& arg1, const string_t& arg2, const string_t& arg3,
                                            const string_t& arg4);
    // "jex" 146: the value of an object's property (or parameter) is out of range.
    [[noreturn]] static void throwRangeException(const ActorContext& context, const symbol_t& objectName,
                                                 const symbol_t& propertyName);
    // "jex" 144: the class's property allows no changes.
    [[noreturn]] static void throwNoChangesAllowedException(const ActorContext& context, const qname_t& className,
                                                            const symbol_t& propertyName);

    // The record as the tables turn it: itself when its identity is not mapped.
    static std::shared_ptr<jex_exception_info> convert(const ActorContext& context,
                                                       const std::shared_ptr<jex_exception_info>& record);

private:
    Variant constructorV(std::vector<Variant>&& args);
    static Variant fncThrowException(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncThrowRangeException(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncThrowNoChangesAllowedException(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncLoadMessages(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncLoadExceptionMap(ActorContext& context, std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(ExceptionObject)
};

} // namespace jex::objects::compatible
