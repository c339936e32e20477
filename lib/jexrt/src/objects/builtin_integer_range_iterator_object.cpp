// The script class "__builtin::__IntegerRangeIterator": the indices of array-like collections.

#include <jexrt/objects/builtin_integer_range_iterator_object.h>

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

IntegerRangeIteratorObject::IntegerRangeIteratorObject(ActorContext& context, const LocalReference& source,
                                                       std::int64_t first, std::int64_t end)
    : IteratorObject(context, context.classManager().get(spec()), symbol_t()),
      mSource(handleId(), source.handleId()),
      mEnd(end),
      mCurrent(first) {}

Variant IntegerRangeIteratorObject::fncNext(std::vector<Variant>&&) {
    if (!hasNext())
        throw exceptions::SYS::IteratorAccess_InvalidState();
    return Variant(Primitive::Integer(mCurrent++));
}

const ClassSpec& IntegerRangeIteratorObject::spec() {
    static const ClassSpec spec = declareIteratorClass(u"__builtin::__IntegerRangeIterator",
                                                       u"__builtin::__Iterator", ClassFeature::Indirect);
    return spec;
}

std::unique_ptr<Class> IntegerRangeIteratorObject::makeClass(ActorContext& context) {
    return makeIteratorClass(context, spec());
}

Reference::Local<IntegerRangeIteratorObject> IntegerRangeIteratorObject::self() const {
    return Reference::Local<IntegerRangeIteratorObject>(handleId());
}

QString IntegerRangeIteratorObject::tr(const char* sourceText, const char* disambiguation, int n) {
    static const std::string context = demangle(typeid(IntegerRangeIteratorObject));
    return QCoreApplication::translate(context.c_str(), sourceText, disambiguation, n);
}

void IntegerRangeIteratorObject::_jex_class_definition_assert() const {
    JEX_ASSERT_X(false, "# for compiler check");
}

} // namespace jex::objects::builtin
