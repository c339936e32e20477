#include <jex_compat/objects/runtime_object.h>

#include "base/member_declarations.h"
#include "objects/stream_errors.h"

#include <jex_core/declaration_text.h>
#include <jex_core/objects/file_system_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/context_property.h>

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace jex::objects::compatible {

using core::signature;
using core::sym;

namespace {

constexpr const char16_t* kCoreRuntime = u"JEX::Common::Core::Runtime";

RuntimeObject& runtimeOf(IJEXObject* object) { return *static_cast<RuntimeObject*>(object); }

std::int64_t fileLevel(const ActorContext& context) {
    return context.property().get(qname_t::fromString(string_t(u"security.file.level")), Primitive()).toInteger();
}

} // namespace

RuntimeObject::RuntimeObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::RuntimeObject(context, cls, name) {}

RuntimeObject::~RuntimeObject() = default;

const ClassSpec& RuntimeObject::spec() {
    using MM = MethodModifier;
    using namespace constants;
    static const ClassSpec spec(
        ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::Runtime::Runtime")),
        qname_t::fromString(string_t(kCoreRuntime)),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ObjectBase")),
         qname_t::fromString(string_t(u"JEX::Compatible::V51::Global::GenericValue"))},
        ClassFeature::None,
        {EnumSpec(ApiInfo(5), sym(u"ShellMode"), EnumType::Enum,
                  {declaredConstant(5, u"MODE_HIDE", MODE_HIDE), declaredConstant(5, u"MODE_MAXIMIZE", MODE_MAXIMIZE),
                   declaredConstant(5, u"MODE_MINIMIZE", MODE_MINIMIZE), declaredConstant(5, u"MODE_SHOW", MODE_SHOW),
                   declaredConstant(5, u"MODE_DEFAULT", MODE_DEFAULT)})},
        {}, {}, {},
        {
            declaredMethod(5, u"<init>", MM::None, {signature(u"void ([_ref fileSystem])")}),
            declaredMethod(5, u"deleteUuid", MM::None, {signature(u"bool (native_str id[, native_str cryptKey])")}),
            declaredMethod(5, u"exec", MM::None,
                           {signature(u"bool (native_str type, native_str cmdline[, native_str wait])")}),
            declaredMethod(5, u"getEnv", MM::None, {signature(u"native_str? (native_str name)")}),
            declaredMethod(5, u"getUserName", MM::None, {signature(u"native_str ()")}),
            declaredMethod(5, u"getUUID", MM::None, {signature(u"native_str (native_str id[, native_str cryptKey])")}),
            declaredMethod(5, u"shellEdit", MM::None, {signature(u"bool (native_str fileName[, int mode])")}),
            declaredMethod(5, u"shellExplore", MM::None, {signature(u"bool (native_str folder)")}),
            declaredMethod(5, u"shellLink", MM::None, {signature(u"void (native_str url)")}),
            declaredMethod(5, u"shellOpen", MM::None, {signature(u"bool (native_str fileName[, int mode])")}),
            declaredMethod(5, u"shellPrint", MM::None, {signature(u"bool (native_str fileName[, int mode])")}),
        },
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> RuntimeObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<RuntimeObject>::make(c, k, name));
        },
        {});
    using Member = Variant (*)(RuntimeObject&, Args&&);
    const std::pair<const char16_t*, Member> members[] = {
        {u"<init>", [](RuntimeObject& r, Args&& a) { return r.constructor(std::move(a)); }},
        {u"deleteUuid", [](RuntimeObject& r, Args&& a) { return forward(r.context(), u"deleteUuid", std::move(a)); }},
        {u"exec", [](RuntimeObject& r, Args&& a) { return r.fncExec(std::move(a)); }},
        {u"getEnv", [](RuntimeObject& r, Args&& a) { return forward(r.context(), u"getEnv", std::move(a)); }},
        {u"getUserName",
         [](RuntimeObject& r, Args&& a) { return forward(r.context(), u"getUserName", std::move(a)); }},
        {u"getUUID", [](RuntimeObject& r, Args&& a) { return forward(r.context(), u"getUuid", std::move(a)); }},
        {u"shellEdit", [](RuntimeObject& r, Args&& a) { return r.fncShellVerb(u"edit", std::move(a)); }},
        {u"shellExplore", [](RuntimeObject& r, Args&& a) { return r.fncShellExplore(std::move(a)); }},
        {u"shellLink", [](RuntimeObject& r, Args&& a) { return fncShellLink(r.context(), std::move(a)); }},
        {u"shellOpen", [](RuntimeObject& r, Args&& a) { return r.fncShellVerb(u"open", std::move(a)); }},
        {u"shellPrint", [](RuntimeObject& r, Args&& a) { return r.fncShellVerb(u"print", std::move(a)); }},
    };
    for (const auto& [name, member] : members) {
        const Member call = member;
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 5, [call](IJEXObject* o, Args&& a) { return call(runtimeOf(o), std::move(a)); },
            NodeType::Normal, -1);
    }
    return cls;
}

Variant RuntimeObject::constructor(Args&& args) {
    if (args.empty())
        return Variant();
    if (!args[0].isReference() || !dynamic_cast<core::FileSystemObject*>(args[0].object()))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    mFileSystem.assign(handleId(), args[0].object()->handleId());
    return Variant();
}

Variant RuntimeObject::forward(ActorContext& context, const char16_t* name, Args&& args) {
    return IJEXObject::staticMethod(context, qname_t::fromString(string_t(kCoreRuntime)), symbol_t(string_t(name)), -1)
        .invoke(std::move(args), false);
}

Reference::Local<IJEXObject> RuntimeObject::fileSystem() {
    if (Reference::Local<IJEXObject> held = mFileSystem.toLocal())
        return held;
    return context().classManager().get(core::FileSystemObject::spec()).instantiation({}, symbol_t(), symbol_t(), true);
}

bool RuntimeObject::shellOpen(const string_t& verb, const string_t& path, std::int64_t) {
    // The desktop shows a program's window as it chooses: the window mode has no effect here.
    const Reference::Local<IJEXObject> fs = fileSystem();
    const Method::Accessor mapPath = fs->method(sym(u"MapPath"), -1);
    if (!mapPath)
        return false;
    Args mapArgs;
    mapArgs.emplace_back(Primitive::String(path));
    const QString mapped = mapPath.invoke(std::move(mapArgs), false).toQString();
    const QUrl url = QUrl::fromLocalFile(mapped);
    try {
        if (!checkUrl(context(), url))
            return false;
    } catch (const jex_exception&) {
        return false;
    }
    // The desktop's entries name one program per file type, which opens and edits alike; they
    // name none that prints.
    if (verb.q_str() == QLatin1String("print"))
        return false;
    return QDesktopServices::openUrl(url);
}

Variant RuntimeObject::fncShellVerb(const char16_t* verb, Args&& args) {
    const std::int64_t mode = args.size() > 1 ? args[1].toInteger() : 0;
    return Variant(Primitive::Boolean(shellOpen(string_t(verb), args[0].toString(), mode)));
}

Variant RuntimeObject::fncShellExplore(Args&& args) {
    const Reference::Local<IJEXObject> fs = fileSystem();
    const QString mapped = static_cast<core::FileSystemObject*>(fs.get())->mapPath(args[0].toQString());
    const QFileInfo info(mapped);
    if (!info.exists())
        raiseCompatError(context(), u"RTM", 13, string_t(mapped));
    if (!info.isDir())
        raiseCompatError(context(), u"RTM", 14, string_t(mapped));
    Args open;
    open.emplace_back(Primitive::String(args[0].toString()));
    if (mFileSystem.toLocal())
        open.emplace_back(mFileSystem.toLocal());
    return forward(context(), u"shellOpen", std::move(open));
}

Variant RuntimeObject::fncShellLink(ActorContext& context, Args&& args) {
    const QString text = args[0].toQString();
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isRelative() && scheme != QLatin1String("mailto") && scheme != QLatin1String("http") &&
        scheme != QLatin1String("https") && scheme != QLatin1String("file"))
        raiseCompatError(context, u"RTM", 31);
    // A local file is a program or a document the user has not seen: only the lowest level
    // lets a link open one.
    if (scheme == QLatin1String("file") && fileLevel(context) > 0)
        raiseCompatError(context, u"RTM", 11, string_t(text));
    try {
        Args link;
        link.emplace_back(Primitive::String(string_t(text)));
        forward(context, u"shellLink", std::move(link));
    } catch (const jex_exception& error) {
        if (exceptions::SYS::is_SecurityControl_ExecuteNotPermitted(error))
            raiseCompatError(context, u"RTM", 11, string_t(text));
        throw;
    }
    return Variant();
}

Variant RuntimeObject::fncExec(Args&& args) {
    const QString type = args[0].toQString();
    if (fileLevel(context()) > 0 && isExecutableType(type))
        raiseCompatError(context(), u"RTM", 7, string_t(type));
    const QString program = associatedProgram(type);
    if (program.isEmpty())
        raiseCompatError(context(), u"RTM", 7, string_t(type));
    Args call;
    call.emplace_back(Primitive::String(string_t(program)));
    for (std::size_t i = 1; i < args.size() && i < 3; ++i)
        call.push_back(std::move(args[i]));
    return superMethod(sym(u"exec"), spec()).invoke(std::move(call), false);
}

} // namespace jex::objects::compatible
