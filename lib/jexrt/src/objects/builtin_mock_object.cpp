#include <jexrt/objects/builtin_mock_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/class.h>

#include <jex/types/assert.h>
#include <jex/types/exception.h>
#include <jex/types/qname.h>

#include <QCoreApplication>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <utility>

namespace jex::objects::builtin {

namespace {

// The base of the class view's virtual nodes (namespaces, classes, members, constants).
const qname_t& virtualObjectClassName() {
    static constexpr char16_t kName[] = u"JEX::IDE::__virtual::__Object";
    return qname_t::fromStringLiteral(kName, std::char_traits<char16_t>::length(kName));
}

} // namespace

MockObject::MockObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : IJEXObject(context), mClass(cls), mSubType(subType) {}

// Children first, then the parent, the name and the sub type: the reverse of the fields.
MockObject::~MockObject() = default;

IJEXObject::LocalReference MockObject::makeMock(ActorContext& context, const Class& cls, const symbol_t& subType) {
    return Reference::Local<MockObject>::make(context, cls, subType);
}

IJEXObject::LocalReference MockObject::clone() { throw exceptions::SYS::ObjectAccess_NonClonableObject(); }

Parcel MockObject::marshal() { throw exceptions::SYS::ObjectAccess_NonMarshallableObject(); }

void MockObject::unmarshal(Parcel&) { throw exceptions::SYS::ObjectAccess_NonMarshallableObject(); }

Property::Accessor MockObject::property(const symbol_t& name, std::int64_t depth) {
    return Property::Accessor::fromUnfound(&mClass, name, depth);
}

Method::Accessor MockObject::method(const symbol_t& name, std::int64_t depth) {
    return Method::Accessor::fromUnfound(&mClass, name, depth);
}

IJEXObject::LocalReference MockObject::getChild(const symbol_t& name) const {
    for (const Reference::Strong<IJEXObject>& entry : mChildren) {
        LocalReference child = entry.toLocal();
        if (child && child->name() == name)
            return child;
    }
    return {};
}

void MockObject::appendChild(const LocalReference& child, const symbol_t& name, Handle::Id insertBefore) {
    JEX_ASSERT(child);
    if (!(dynamic_cast<MockObject*>(child.get()) != nullptr || child->cls().inheritsFrom(virtualObjectClassName())))
        assertion_failed(__FILE__, __LINE__,
                         "dynamic_cast<MockObject*>(child.ptr()) != nullptr || "
                         "child->cls().inheritsFrom(u\"JEX::IDE::__virtual::__Object\"_qname)");
    JEX_ASSERT(insertBefore.empty());
    MockObject::removeChild(name);
    child->_setName(name);
    mChildren.emplace_back(handleId(), child.handleId());
}

bool MockObject::removeChild(Handle::Id child) {
    const auto found = std::find_if(mChildren.begin(), mChildren.end(),
                                    [&child](const Reference::Strong<IJEXObject>& entry) {
                                        return entry.handleId().id() == child.id();
                                    });
    if (found == mChildren.end())
        return false;
    mChildren.erase(found);
    return true;
}

bool MockObject::removeChild(const symbol_t& name) {
    const auto found = std::find_if(mChildren.begin(), mChildren.end(),
                                    [&name](const Reference::Strong<IJEXObject>& entry) {
                                        const LocalReference child = entry.toLocal();
                                        return child && child->name() == name;
                                    });
    if (found == mChildren.end())
        return false;
    mChildren.erase(found);
    return true;
}

void MockObject::enumChildren(const ChildVisitor& visitor, EnumChildrenMode) const {
    if (!visitor)
        return;
    // By index: the visitor may change the children.
    for (std::size_t i = 0; i < mChildren.size(); ++i) {
        LocalReference child = mChildren[i].toLocal();
        if (child)
            visitor(std::move(child));
    }
}

Reference::Local<IJEXArrayHolder> MockObject::getArrayHolder() const { return {}; }

void MockObject::coreDump(Dump&) const {}

Reference::Local<MockObject> MockObject::self() const { return Reference::Local<MockObject>(handleId()); }

QString MockObject::tr(const char* text, const char* disambiguation, int n) {
    static const std::string context = demangle(typeid(MockObject));
    return QCoreApplication::translate(context.c_str(), text, disambiguation, n);
}

void MockObject::_jex_class_definition_assert() const { JEX_ASSERT_X(false, "# for compiler check"); }

} // namespace jex::objects::builtin
