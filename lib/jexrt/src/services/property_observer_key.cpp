// reflect::Key: one observed property of one object.

#include <jexrt/runtime/reflect_key.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/reference_manager.h>

#include <jex/types/assert.h>

#include <QString>

namespace jex::reflect {

namespace {
const symbol_t& defaultPropertyName() {
    static const symbol_t name = symbol_t::fromString(string_t(u"<default>"));
    return name;
}
} // namespace

Key::Key(const Reference::Local<IJEXObject>& object, const symbol_t& name) : Key(object.get(), name) {}

Key::Key(IJEXObject* object, const symbol_t& name) {
    if (!object)
        return;
    if (object->isArrayHolder()) {
        // An array's properties are observed on its prototype, the one object every
        // writer of the holder reaches.
        auto* ah = dynamic_cast<IJEXArrayHolder*>(object);
        JEX_ASSERT(ah != nullptr);
        mId = ah->getArrayPrototypeId();
    } else {
        mId = object->handleId();
    }
    mName = name == defaultPropertyName() ? object->cls().getDefaultPropertyName() : name;
}

Reference::Local<IJEXObject> Key::resolve(const Handle::Id& id) {
    if (id.empty() || !ReferenceManager::isValidReferenceManagerId(id.tag()))
        return {};
    Reference::Local<IJEXObject> object(id);
    if (!object)
        return {};
    return object;
}

bool Key::checkForMonitoring(bool raise) const {
    const Reference::Local<IJEXObject> object = fix();
    if (!object)
        return true;
    if (!object->setMonitorable()) {
        if (raise)
            throw exceptions::SYS::ObjectAccess_NonObservableObject();
        return false;
    }
    const Property::Accessor accr = object->property(mName, -1);
    if (!accr) {
        if (raise)
            throw exceptions::SYS::ObjectAccess_NonObservableObject();
        return false;
    }
    if (accr.spec().isVolatile()) {
        if (raise)
            throw exceptions::SYS::PropertyAccess_NonObservableProperty(object->cls().name(), mName);
        return false;
    }
    return true;
}

string_t Key::makePathName(bool absolute) const {
    const Reference::Local<IJEXObject> object = fix();
    QString text = object ? object->makePathName(absolute).q_str()
                          : QStringLiteral("[") + QString::number(mId.id()) + QStringLiteral("]");
    text += u'.';
    text += mName.str().q_str();
    if (mUnresolved)
        text += QStringLiteral("(unresolved)");
    return string_t(text);
}

} // namespace jex::reflect
