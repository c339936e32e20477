// The classes every actor has before any class library is imported: the class of class
// objects, the generic object, iterators, functions, method references and stack
// information, with the "__builtin" and "__compat" namespaces.
#include <jexrt/runtime/actor_context.h>

#include <jexrt/objects/builtin_class_object.h>
#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/objects/builtin_integer_range_iterator_object.h>
#include <jexrt/objects/builtin_iterator_object.h>
#include <jexrt/objects/builtin_method_reference.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/objects/builtin_stack_info_object.h>
#include <jexrt/objects/builtin_string_list_iterator_object.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>

#include <jex/types/primitive.h>

#include "literal_names.h"

namespace jex {

using namespace context_literals;

void ActorContext::_setupBuiltinClasses() {
    using namespace objects::builtin;
    ClassManager& classes = classManager();
    const qname_t& objectClass = literalName(u"__builtin::__Object");

    // Every class gets a class object of "__builtin::__Class", so that class comes first;
    // the namespace made next takes both as its children.
    classes.registerClass(ClassObject::makeClass(*this), false);
    classes.registerClass(SimpleObject::makeClass(*this), false);
    classes.registerNamespace(literalNamespace(u"__builtin"), objectClass, true, true);

    classes.registerClass(IteratorObject::makeClass(*this), true);
    classes.registerClass(IntegerRangeIteratorObject::makeClass(*this), true);
    classes.registerClass(StringListIteratorObject::makeClass(*this), true);
    classes.registerClass(FunctionObject::makeClass(*this), true);
    classes.registerClass(MethodReference::makeClass(*this), true);
    classes.registerClass(StackInfoObject::makeClass(*this), true);

    // Names the previous product generation's scripts take for granted.
    classes.registerNamespace(literalNamespace(u"__compat"), objectClass, true, true);
    classes.registerNamespaceConstant(literalName(u"__compat::$TRUE"), Primitive::True());
    classes.registerNamespaceConstant(literalName(u"__compat::$FALSE"), Primitive::False());
    classes.addUsingNamespace(literalNamespace(u"__compat"));
}

} // namespace jex
