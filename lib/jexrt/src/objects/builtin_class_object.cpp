#include <jexrt/objects/builtin_class_object.h>

#include "objects/builtin_shared.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/core_dump.h>

#include <jex/types/exception.h>

#include <QCoreApplication>

namespace jex::objects::builtin {

namespace {

// Adds the entries of from whose names are not in into yet: the first entry of a name wins.
template <typename Map>
void addMissing(Map& into, Map&& from) {
    for (auto& entry : from)
        into.emplace(entry.first, std::move(entry.second));
}

} // namespace

ClassObject::ClassObject(ActorContext& context, const Class& classOfClasses, const Class& targetClass)
    : ChildlessObject(context), mClass(classOfClasses), mTargetClass(targetClass) {}

// The weak parent link is released with the members.
ClassObject::~ClassObject() = default;

const symbol_t& ClassObject::name() const { return mTargetClass.name().name(); }

const symbol_t& ClassObject::rawSubType() const { return emptySymbol(); }

IJEXObject::LocalReference ClassObject::clone() { throw exceptions::SYS::ObjectAccess_NonClonableObject(); }

Parcel ClassObject::marshal() { throw exceptions::SYS::ObjectAccess_NonMarshallableObject(); }

void ClassObject::unmarshal(Parcel&) { throw exceptions::SYS::ObjectAccess_NonMarshallableObject(); }

Property::Accessor ClassObject::property(const symbol_t& name, std::int64_t depth) {
    if (Property::Accessor own = mClass.findMemberProperty(this, name, depth))
        return own;
    return mTargetClass.findStaticProperty(name, depth);
}

IJEXObject::PropertyMap ClassObject::enumVisibleProperties() {
    PropertyMap properties = mClass.enumMemberProperties(this);
    addMissing(properties, mTargetClass.enumStaticProperties(false));
    return properties;
}

Method::Accessor ClassObject::method(const symbol_t& name, std::int64_t depth) {
    if (Method::Accessor own = mClass.findMemberMethod(this, name, depth))
        return own;
    return mTargetClass.findStaticMethod(name, depth);
}

IJEXObject::MethodMap ClassObject::enumVisibleMethods() {
    MethodMap methods = mClass.enumMemberMethods(this);
    addMissing(methods, mTargetClass.enumStaticMethods(false));
    return methods;
}

IJEXObject::LocalReference ClassObject::getParent() const { return mParent.toLocal(); }

void ClassObject::_setName(const symbol_t& name) {
    // Scripts find a class object by its class's name; another name would hide the class.
    if (name != this->name())
        throw exceptions::SYS::ObjectAccess_ModifyReadOnlyObject();
}

void ClassObject::_setParent(const LocalReference& parent) {
    // Global functions seen from the class object come after its ancestors' names.
    if (parent && mParent.handleId() != parent.handleId())
        context().nameCache().chainJoined(*parent);
    // The weak reference keeps what it holds when it already names that parent.
    mParent.assign(parent);
}

void ClassObject::coreDump(Dump& dump) const {
    ObjectDumpFXSection section(dump);
    section.writeTaggedInt64(1, serialOf(handleId()));
    // The target, so that a dump tells the class objects apart.
    section.writeTaggedInt(2, dump.classNumber(mTargetClass.name()));
    section.writeTaggedString(3, rawSubType().str());
    section.writeTaggedInt(4, static_cast<std::int32_t>(nodeType()));
    section.writeTaggedString(5, name().str());
    section.writeTaggedInt64(17, serialOf(mParent.handleId()));
    section.close();
}

Reference::Local<ClassObject> ClassObject::self() const { return Reference::Local<ClassObject>(handleId()); }

QString ClassObject::tr(const char* text, const char* disambiguation, int n) {
    static const std::string context = demangle(typeid(ClassObject));
    return QCoreApplication::translate(context.c_str(), text, disambiguation, n);
}

void ClassObject::_jex_class_definition_assert() const { JEX_ASSERT_X(false, "# for compiler check"); }

} // namespace jex::objects::builtin
