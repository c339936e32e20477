// The two kinds of function: one that captures nothing and a closure that owns its captured
// values.

#include <jexrt/objects/builtin_function_object.h>

#include <jexrt/runtime/variant.h>
#include <jexrt/vm/executable.h>

#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <QCoreApplication>

#include <utility>

namespace jex::objects::builtin {

// --- SimpleFunctionObject ---

SimpleFunctionObject::SimpleFunctionObject(ActorContext& context, const symbol_t& name,
                                           std::shared_ptr<const vm::Executable> executable,
                                           compiler::jex5::code_section_id_t sectionId,
                                           const namespace_t& definedNamespace)
    : FunctionObject(context, name, std::move(executable), sectionId, definedNamespace) {
    if (section().captured_num != 0)
        assertion_failed(__FILE__, __LINE__, "executable->code(sectionId).captured_num == 0");
}

IJEXObject::LocalReference SimpleFunctionObject::clone() {
    return Reference::Local<SimpleFunctionObject>::make(context(), name(), executable(), getCodeSectionId(),
                                                        getDefinedNamespace());
}

Reference::Local<SimpleFunctionObject> SimpleFunctionObject::self() const {
    return Reference::Local<SimpleFunctionObject>(handleId());
}

QString SimpleFunctionObject::tr(const char* text, const char* disambiguation, int n) {
    static const std::string context = demangle(typeid(SimpleFunctionObject));
    return QCoreApplication::translate(context.c_str(), text, disambiguation, n);
}

void SimpleFunctionObject::_jex_class_definition_assert() const { JEX_ASSERT_X(false, "# for compiler check"); }

// --- CapturableFunctionObject ---

CapturableFunctionObject::CapturableFunctionObject(ActorContext& context, const symbol_t& name,
                                                   std::shared_ptr<const vm::Executable> executable,
                                                   compiler::jex5::code_section_id_t sectionId,
                                                   const namespace_t& definedNamespace,
                                                   std::vector<Variant>&& captures)
    : FunctionObject(context, name, std::move(executable), sectionId, definedNamespace) {
    if (section().captured_num != captures.size())
        assertion_failed(__FILE__, __LINE__, "executable->code(sectionId).captured_num == captures.size()");
    mCaptures.reserve(captures.size());
    for (Variant& value : captures)
        mCaptures.push_back(makeStrong(std::move(value)));
}

// The captured values go first, so that the objects they kept may be collected.
CapturableFunctionObject::~CapturableFunctionObject() { mCaptures.clear(); }

IJEXObject::LocalReference CapturableFunctionObject::clone() {
    std::vector<Variant> captures;
    captures.reserve(mCaptures.size());
    for (const StrongVariant& value : mCaptures)
        captures.push_back(value.to_variant());
    return Reference::Local<CapturableFunctionObject>::make(context(), name(), executable(), getCodeSectionId(),
                                                            getDefinedNamespace(), std::move(captures));
}

Reference::Local<CapturableFunctionObject> CapturableFunctionObject::self() const {
    return Reference::Local<CapturableFunctionObject>(handleId());
}

QString CapturableFunctionObject::tr(const char* text, const char* disambiguation, int n) {
    static const std::string context = demangle(typeid(CapturableFunctionObject));
    return QCoreApplication::translate(context.c_str(), text, disambiguation, n);
}

void CapturableFunctionObject::_jex_class_definition_assert() const { JEX_ASSERT_X(false, "# for compiler check"); }

} // namespace jex::objects::builtin
