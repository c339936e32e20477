// The declaration of "JEX::Common::Core::ProfileStore", its runtime class and its members over
// the profile's settings file: primitives kept with their type, written at once.

#include <jex_core/objects/profile_store_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/assert.h>

#include <QMetaType>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace jex::objects::core {

namespace {

ProfileStoreObject& profileStoreOf(IJEXObject* object) { return *static_cast<ProfileStoreObject*>(object); }

// The type under which values are stored, with the data-stream form the settings file keeps.
int primitiveType() {
    return primitiveMetaType();
}

QString keyArg(const std::vector<Variant>& args) {
    QString key = args[0].toQString();
    if (key.isEmpty())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return key;
}

// The name becomes part of a file name: nothing that leaves the folder or ends the name.
bool isPlainName(const QString& name) {
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String("..")) && !name.contains(QChar(0));
}

} // namespace

ProfileStoreObject::ProfileStoreObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : Object(context, cls, subType), mHost(context.getSourceURL()) {}

ProfileStoreObject::~ProfileStoreObject() = default;

const ClassSpec& ProfileStoreObject::spec() {
    const ApiInfo v1(1);
    static const ClassSpec spec(
        v1, qname_t::fromString(string_t(u"JEX::Common::Core::ProfileStore")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::None, {}, {}, {},
        {declareProperty(v1, u"appName", PropertyModifier::Readable, u"str")},
        {
            declareMethod(v1, u"<init>", MethodModifier::None, signature(u"void ([str appName])")),
            declareMethod(v1, u"getAllKeys", MethodModifier::Constant, signature(u"String[] ()")),
            declareMethod(v1, u"hasKey", MethodModifier::Constant, signature(u"bool (str key)")),
            declareMethod(v1, u"removeKey", MethodModifier::None, signature(u"void (str key)")),
            declareMethod(v1, u"removeAll", MethodModifier::None, signature(u"void ()")),
            declareMethod(v1, u"getValue", MethodModifier::Constant, signature(u"_prim(str key[, _prim defVal])")),
            declareMethod(v1, u"setValue", MethodModifier::None, signature(u"void (str key, _prim value)")),
        },
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> ProfileStoreObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ProfileStoreObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto bind = [&cls](const symbol_t& name, Variant (ProfileStoreObject::*handler)(Args&&)) {
        cls->registerMemberMethod(
            name, 1, [handler](IJEXObject* o, Args&& args) { return (profileStoreOf(o).*handler)(std::move(args)); }, N, -1);
    };
    const auto bindConst = [&cls](const symbol_t& name, Variant (ProfileStoreObject::*handler)(Args&&) const) {
        cls->registerMemberMethod(
            name, 1, [handler](IJEXObject* o, Args&& args) { return (profileStoreOf(o).*handler)(std::move(args)); }, N, -1);
    };
    bind(sym(u"<init>"), &ProfileStoreObject::constructor);
    bindConst(sym(u"getAllKeys"), &ProfileStoreObject::fncGetAllKeys);
    bindConst(sym(u"hasKey"), &ProfileStoreObject::fncHasKey);
    bind(sym(u"removeKey"), &ProfileStoreObject::fncRemoveKey);
    bind(sym(u"removeAll"), &ProfileStoreObject::fncRemoveAll);
    bindConst(sym(u"getValue"), &ProfileStoreObject::fncGetValue);
    bind(sym(u"setValue"), &ProfileStoreObject::fncSetValue);
    cls->registerMemberProperty(
        sym(u"appName"), 1, [](IJEXObject* o) { return Variant(Primitive::String(string_t(profileStoreOf(o).mAppName))); }, {},
        TypeInfo::String(false), N, -1);
    return cls;
}

QSettings& ProfileStoreObject::settings() const {
    JEX_ASSERT(mSettings);
    return *mSettings;
}

Variant ProfileStoreObject::constructor(Args&& args) {
    QString name = args.empty() ? QString() : args[0].toQString();
    if (name.isEmpty())
        name = QStringLiteral("default");
    if (!isPlainName(name))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    primitiveType();
    mSettings = AppContext::makeProfileStore(mHost, name);
    mAppName = std::move(name);
    return Variant(Primitive::Void());
}

Variant ProfileStoreObject::fncGetAllKeys(Args&&) const {
    const QStringList keys = settings().allKeys();
    Reference::Local<IJEXArrayHolder> array = context().makeStringArrayObject(static_cast<std::uint64_t>(keys.size()));
    for (int i = 0; i < keys.size(); ++i)
        array->getArrayItemAt(static_cast<std::uint64_t>(i))
            ->property(sym(u"value"), -1)
            .set(Variant(Primitive::String(string_t(keys[i]))), false);
    return Variant(Reference::Local<IJEXObject>(std::move(array)));
}

Variant ProfileStoreObject::fncHasKey(Args&& args) const {
    return Variant(Primitive::Boolean(settings().contains(keyArg(args))));
}

Variant ProfileStoreObject::fncRemoveKey(Args&& args) {
    settings().remove(keyArg(args));
    settings().sync();
    return Variant(Primitive::Void());
}

Variant ProfileStoreObject::fncRemoveAll(Args&&) {
    settings().clear();
    settings().sync();
    return Variant(Primitive::Void());
}

Variant ProfileStoreObject::fncGetValue(Args&& args) const {
    const QString key = keyArg(args);
    Primitive fallback = args.size() > 1 ? std::move(args[1]).toPrimitive() : Primitive::Void();
    const QVariant value = settings().value(key, QVariant::fromValue(std::move(fallback)));
    if (value.userType() == primitiveType())
        return Variant(value.value<Primitive>());
    QVariant converted = value;
    if (converted.convert(primitiveType()))
        return Variant(converted.value<Primitive>());
    return Variant(Primitive::Void());
}

Variant ProfileStoreObject::fncSetValue(Args&& args) {
    const QString key = keyArg(args);
    settings().setValue(key, QVariant::fromValue(std::move(args[1]).toPrimitive()));
    settings().sync();
    return Variant(Primitive::Void());
}

} // namespace jex::objects::core
