// The script class "__builtin::__StringListIterator": the keys of maps, fixed when the
// iterator is made.

#include <jexrt/objects/builtin_string_list_iterator_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/assert.h>
#include <jex/types/exception.h>
#include <jex/types/primitive.h>

#include <QCoreApplication>

#include <string>

namespace jex::objects::builtin {

StringListIteratorObject::StringListIteratorObject(ActorContext& context, const LocalReference& source,
                                                   std::vector<string_t>&& strings)
    : IteratorObject(context, context.classManager().get(spec()), symbol_t()),
      mSource(handleId(), source.handleId()),
      mStrings(std::move(strings)) {}

Variant StringListIteratorObject::fncNext(std::vector<Variant>&&) {
    if (!hasNext())
        throw exceptions::SYS::IteratorAccess_InvalidState();
    return Variant(Primitive::String(mStrings[mPosition++]));
}

const ClassSpec& StringListIteratorObject::spec() {
    static const ClassSpec spec = declareIteratorClass(u"__builtin::__StringListIterator",
                                                       u"__builtin::__Iterator", ClassFeature::Indirect);
    return spec;
}

std::unique_ptr<Class> StringListIteratorObject::makeClass(ActorContext& context) {
    return makeIteratorClass(context, spec());
}

Reference::Local<StringListIteratorObject> StringListIteratorObject::self() const {
    return Reference::Local<StringListIteratorObject>(handleId());
}

QString StringListIteratorObject::tr(const char* sourceText, const char* disambiguation, int n) {
    static const std::string context = demangle(typeid(StringListIteratorObject));
    return QCoreApplication::translate(context.c_str(), sourceText, disambiguation, n);
}

void StringListIteratorObject::_jex_class_definition_assert() const {
    JEX_ASSERT_X(false, "# for compiler check");
}

} // namespace jex::objects::builtin
