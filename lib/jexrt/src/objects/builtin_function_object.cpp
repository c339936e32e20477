#include <jexrt/objects/builtin_function_object.h>

#include "objects/builtin_shared.h"

#include <jexrt/objects/builtin_simple_object.h>

#include "objects/invocable_class_members.h"
#include "objects/function_call.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/core_dump.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/vm/executable.h>
#include <jexrt/vm/stack_frame.h>

#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <QCoreApplication>

#include <algorithm>
#include <functional>
#include <utility>

namespace jex::objects::builtin {

namespace {

const symbol_t& invokeName() {
    static const symbol_t& name = invocable::invoke();
    return name;
}

const std::shared_ptr<const vm::Executable>& checked(const std::shared_ptr<const vm::Executable>& executable) {
    if (!executable)
        assertion_failed(__FILE__, __LINE__, "mExecutable");
    return executable;
}

} // namespace

FunctionObject::FunctionObject(ActorContext& context, const symbol_t& name,
                               std::shared_ptr<const vm::Executable> executable,
                               compiler::jex5::code_section_id_t sectionId, const namespace_t& definedNamespace)
    : ChildlessObject(context), mClass(context.classManager().get(spec())), mName(name),
      mExecutable(checked(executable)), mSectionId(sectionId), mSection(&mExecutable->bytecode->code(sectionId)),
      mBody(&mExecutable->section(sectionId)), mDefinedNamespace(definedNamespace) {}

// The members go in reverse order: the namespace, the section, the executable, the parent, the name.
FunctionObject::~FunctionObject() = default;

compiler::jex5::bytecode_ptr_t FunctionObject::getBytecode() const { return mExecutable->bytecode; }

std::vector<symbol_t> FunctionObject::getParameterNames() const {
    const compiler::jex5::Bytecode::CodeSection& code = section();
    // A section whose parameters run past its variables names only those that exist.
    const std::size_t first = std::min<std::size_t>(code.param_start, code.all_vars.size());
    const std::size_t last = std::min<std::size_t>(first + code.param_num, code.all_vars.size());
    std::vector<symbol_t> names;
    names.reserve(last - first);
    for (std::size_t i = first; i < last; ++i)
        names.push_back(code.all_vars[i].name);
    return names;
}

const symbol_t& FunctionObject::rawSubType() const { return emptySymbol(); }

Parcel FunctionObject::marshal() { throw exceptions::SYS::ObjectAccess_NonMarshallableObject(); }

void FunctionObject::unmarshal(Parcel&) { throw exceptions::SYS::ObjectAccess_NonMarshallableObject(); }

Property::Accessor FunctionObject::property(const symbol_t& name, std::int64_t depth) {
    return mClass.findMemberProperty(this, name, depth);
}

IJEXObject::PropertyMap FunctionObject::enumVisibleProperties() { return mClass.enumMemberProperties(this); }

// Every call of a function asks for "<invoke>": the class is frozen and a function's node type
// never changes, so the member found once stands for the object's whole life.
Method::Accessor FunctionObject::method(const symbol_t& name, std::int64_t depth) {
    if (depth != -1 || !(name == invokeName()))
        return mClass.findMemberMethod(this, name, depth);
    if (mInvokeMethod)
        return Method::Accessor::fromMember(this, mInvokeMethod);
    Method::Accessor found = mClass.findMemberMethod(this, name, depth);
    mInvokeMethod = found.member();
    return found;
}

IJEXObject::MethodMap FunctionObject::enumVisibleMethods() { return mClass.enumMemberMethods(this); }

IJEXObject::LocalReference FunctionObject::getParent() const { return mParent.toLocal(); }

void FunctionObject::_setName(const symbol_t& name) {
    if (!(mParent.handleId() == Handle::Id()))
        assertion_failed(__FILE__, __LINE__, "mParent.target() == Handle::Id()");
    mName = name;
}

// Weak::assign keeps the held reference when the new parent is the same object.
void FunctionObject::_setParent(const LocalReference& parent) {
    mParent.assign(parent);
    mNotArrayPartsGeneration = 0;
}

// "No" is kept while the tree generation stands, when the parent is a generic object that
// keeps its own answer (every link above it is then tracked) or when there is no parent (a
// parent that went cannot come back; a new one is set through _setParent).
bool FunctionObject::keepsPropagationAnswer() const {
    return mNotArrayPartsGeneration == SimpleObject::treeGeneration();
}

bool FunctionObject::isArrayParts() const {
    const std::uint64_t generation = SimpleObject::treeGeneration();
    if (mNotArrayPartsGeneration == generation)
        return false;
    const LocalReference parent = mParent.toLocal();
    if (!parent) {
        mNotArrayPartsGeneration = generation;
        return false;
    }
    if (parent->isArrayParts())
        return true;
    const auto* simple = dynamic_cast<const SimpleObject*>(parent.get());
    if (simple && simple->keepsArrayParts())
        mNotArrayPartsGeneration = generation;
    return false;
}

// Binds the section's captured variables to the function's captured values.
void FunctionObject::bindCaptures(vm::StackFrame& frame, const void* data) {
    auto& function = *const_cast<FunctionObject*>(static_cast<const FunctionObject*>(data));
    std::vector<StrongVariant>& captures = *function.captures();
    const compiler::jex5::Bytecode::CodeSection& code = function.section();
    for (std::uint32_t k = 0; k < code.captured_num; ++k)
        frame.storeVariableRef(compiler::jex5::variable_id_t(code.captured_start + k), function.handleId(),
                               &captures[k]);
}

// A call's caption, "<path of the function>()", made only when a trace asks for it.
string_t FunctionObject::callCaption(const void* function) {
    return static_cast<const FunctionObject*>(function)->makePathName(false) + string_t(u"()");
}

Variant FunctionObject::run(vm::CallArguments arguments, bool keepAlive) { return callBody(arguments, keepAlive); }

void FunctionObject::coreDump(Dump& dump) const {
    ObjectDumpFXSection out(dump);
    out.writeTaggedInt64(1, serialOf(handleId()));
    out.writeTaggedInt(2, dump.classNumber(mClass.name()));
    out.writeTaggedString(3, rawSubType().str());
    out.writeTaggedInt(4, static_cast<std::int32_t>(nodeType()));
    out.writeTaggedString(5, mName.str());
    out.writeTaggedInt64(17, serialOf(mParent.handleId()));
    out.close();
}

Reference::Local<FunctionObject> FunctionObject::self() const { return Reference::Local<FunctionObject>(handleId()); }

QString FunctionObject::tr(const char* text, const char* disambiguation, int n) {
    static const std::string context = demangle(typeid(FunctionObject));
    return QCoreApplication::translate(context.c_str(), text, disambiguation, n);
}

void FunctionObject::_jex_class_definition_assert() const { JEX_ASSERT_X(false, "# for compiler check"); }

} // namespace jex::objects::builtin
