// The script class "__builtin::__Iterator" and what every iterator class shares: the
// declaration of "hasNext" and "next" and their binding to the native members.

#include <jexrt/objects/builtin_iterator_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/assert.h>
#include <jex/types/exception.h>
#include <jex/types/primitive.h>

#include <QCoreApplication>

#include <string>

namespace jex::objects::builtin {

namespace {

const symbol_t& kHasNext() {
    return symbol_t::fromStringLiteral(u"hasNext", 7);
}
const symbol_t& kNext() {
    return symbol_t::fromStringLiteral(u"next", 4);
}

IteratorObject& iteratorOf(IJEXObject* object) {
    return *static_cast<IteratorObject*>(object);
}

} // namespace

IteratorObject::IteratorObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : SimpleObject(context, cls, subType) {}

Variant IteratorObject::fncNext(std::vector<Variant>&&) {
    throw exceptions::SYS::IteratorAccess_InvalidState();
}

ClassSpec IteratorObject::declareIteratorClass(const char16_t* name, const char16_t* super, ClassFeature features) {
    return ClassSpec(ApiInfo::hidden(1), qname_t::fromString(string_t(name)), qname_t::fromString(string_t(super)),
                     {}, features, {}, {}, {},
                     {PropertySpec(ApiInfo(1), kHasNext(), PropertyModifier::Readable,
                                   TypeInfo::fromStringLiteral(u"bool", 4), Validator(), {})},
                     {MethodSpec(ApiInfo(1), kNext(), MethodModifier::None,
                                 SignatureText{u"?()", 3}, MethodSpec::ParamCandidates())},
                     {}, symbol_t(), {});
}

std::unique_ptr<Class> IteratorObject::makeIteratorClass(ActorContext& context, const ClassSpec& spec) {
    // Only native code makes iterators, so the class has no factory.
    std::unique_ptr<Class> cls = Class::make(context, spec, {}, {});
    cls->registerMemberProperty(
        kHasNext(), 1, [](IJEXObject* object) { return Variant(Primitive::Boolean(iteratorOf(object).hasNext())); }, {},
        TypeInfo::Boolean(), NodeType::Normal, -1);
    cls->registerMemberMethod(
        kNext(), 1,
        [](IJEXObject* object, std::vector<Variant>&& arguments) {
            return iteratorOf(object).fncNext(std::move(arguments));
        },
        NodeType::Normal, -1);
    return cls;
}

const ClassSpec& IteratorObject::spec() {
    static const ClassSpec spec = declareIteratorClass(u"__builtin::__Iterator", u"__builtin::__Object",
                                                       ClassFeature::Abstract);
    return spec;
}

std::unique_ptr<Class> IteratorObject::makeClass(ActorContext& context) {
    return makeIteratorClass(context, spec());
}

Reference::Local<IteratorObject> IteratorObject::self() const {
    return Reference::Local<IteratorObject>(handleId());
}

QString IteratorObject::tr(const char* sourceText, const char* disambiguation, int n) {
    static const std::string context = demangle(typeid(IteratorObject));
    return QCoreApplication::translate(context.c_str(), sourceText, disambiguation, n);
}

void IteratorObject::_jex_class_definition_assert() const {
    JEX_ASSERT_X(false, "# for compiler check");
}

} // namespace jex::objects::builtin
