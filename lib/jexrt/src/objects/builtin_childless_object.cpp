#include <jexrt/objects/builtin_childless_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>

namespace jex::objects::builtin {

IJEXObject::LocalReference ChildlessObject::getChild(const symbol_t&) const { return {}; }

void ChildlessObject::appendChild(const LocalReference&, const symbol_t&, Handle::Id) {
    throw exceptions::SYS::ObjectAccess_NonChildAppendableObject();
}

bool ChildlessObject::removeChild(Handle::Id) { return false; }

bool ChildlessObject::removeChild(const symbol_t&) { return false; }

void ChildlessObject::enumChildren(const ChildVisitor&, EnumChildrenMode) const {}

Reference::Local<IJEXArrayHolder> ChildlessObject::getArrayHolder() const { return {}; }

} // namespace jex::objects::builtin
