// The Application members on the actor's context properties, the invoke gateway with its host
// services, and the compatibility profile.

#include <jex_core/objects/application_object.h>

#include <jex_core/objects/map_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/open_failure.h>
#include <jexrt/interfaces/exception_interface.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/typed_address.h>
#include <jexrt/widgets/cache_settings_dialog.h>
#include <jexrt/widgets/main_window.h>

#include <QVersionNumber>

#include <mutex>
#include <utility>

namespace jex::objects::core {

namespace {

qname_t qnameOf(const Variant& value) {
    return qname_t::fromString(value.toString());
}

template <std::size_t N>
qname_t key(const char16_t (&text)[N]) {
    return qname_t::fromString(string_t(text));
}

} // namespace

Variant Application::fncSetProperty(ActorContext& context, Args&& args) {
    // Level 5 silently refuses what scripts may not change ("system", "security", most of "app").
    context.property().set(ContextProperty::Level::Script, qnameOf(args.at(0)), args.at(1).toPrimitive());
    return Variant();
}

Variant Application::fncGetProperty(ActorContext& context, Args&& args) {
    Primitive value = context.property().get(qnameOf(args.at(0)), Primitive());
    return Variant(value.isVoid() ? Primitive::Null() : std::move(value));
}

Variant Application::fncGetProperties(ActorContext& context, Args&&) {
    Reference::Local<IJEXObject> map = context.makeMapObject();
    auto& elements = static_cast<MapObject&>(*map);
    for (const auto& [name, value] : context.property().getAll())
        elements.setMapElement(name.str(u"."), Variant(value));
    return Variant(std::move(map));
}

Variant Application::fncChangeNorvaneVCompatProfile(ActorContext& context, Args&& args) {
    // Text that is no version number gives the empty version.
    context.setCompatProfileVersion(QVersionNumber::fromString(args.at(0).toQString()));
    return Variant();
}

const Application::InvokeTable& Application::invokeList() {
    static InvokeTable table;
    static std::once_flag filled;
    std::call_once(filled, [] {
        table.emplace(key(u"norvane.application.config.showCacheManager"), &fncInvokeImplShowCacheManager);
        table.emplace(key(u"norvane.application.config.getUserSetting"), &fncInvokeImplGetUserSetting);
        table.emplace(key(u"norvane.application.config.setUserSetting"), &fncInvokeImplSetUserSetting);
        table.emplace(key(u"norvane.application.popupMainMenu"), &fncInvokeImplPopupMainMenu);
        table.emplace(key(u"norvane.application.browser.isWebBrowserToolbarVisible"),
                      &fncInvokeImplIsWebBrowserToolBarVisible);
        table.emplace(key(u"norvane.application.login.failureText"), &fncInvokeImplLoginFailureText);
        table.emplace(key(u"norvane.application.login.readAddress"), &fncInvokeImplReadAddress);
        table.emplace(key(u"norvane.application.login.shownAddress"), &fncInvokeImplShownAddress);
        table.emplace(key(u"norvane.application.login.keptAddress"), &fncInvokeImplKeptAddress);
        table.emplace(key(u"norvane.application.login.open"), &fncInvokeImplLoginOpen);
    });
    return table;
}

Variant Application::fncInvoke(ActorContext& context, Args&& args) {
    const qname_t name = qnameOf(args.at(0));
    args.erase(args.begin());
    const InvokeTable& table = invokeList();
    const auto found = table.find(name);
    return found == table.end() ? Variant() : found->second(context, std::move(args));
}

Variant Application::fncInvokeImplShowCacheManager(ActorContext& context, Args&&) {
    auto* dialog = new CacheSettingsDialog(context.shell().mainWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
    return Variant();
}

Variant Application::fncInvokeImplGetUserSetting(ActorContext& context, Args&& args) {
    if (args.empty())
        return Variant();
    return Variant(context.property().get(qnameOf(args.front()), Primitive()));
}

Variant Application::fncInvokeImplSetUserSetting(ActorContext& context, Args&& args) {
    if (args.size() < 2)
        return Variant(Primitive::False());
    // Reports whether the user's store took the value: it refuses "system" and "security" keys
    // and keys it does not keep.
    return Variant(Primitive::Boolean(
        context.property().set(ContextProperty::Level::PerUser, qnameOf(args[0]), args[1].toPrimitive())));
}

Variant Application::fncInvokeImplPopupMainMenu(ActorContext& context, Args&&) {
    // An actor without a window (a console actor) has no main menu to show.
    if (MainWindow* window = context.shell().mainWindow())
        window->popupMainMenu();
    return Variant();
}

Variant Application::fncInvokeImplLoginFailureText(ActorContext&, Args&& args) {
    auto* caught = args.size() < 2 ? nullptr : dynamic_cast<IJEXExceptionObject*>(args[1].object());
    if (caught == nullptr || caught->exceptionInfo() == nullptr)
        return Variant();
    return Variant(Primitive::String(
        string_t(open_failure::text(QUrl(args[0].toQString()), jex_exception(caught->exceptionInfo())))));
}

Variant Application::fncInvokeImplReadAddress(ActorContext& context, Args&& args) {
    const typed_address::Reading reading = typed_address::read(args.empty() ? QString() : args[0].toQString());
    Reference::Local<IJEXObject> map = context.makeMapObject();
    auto& elements = static_cast<MapObject&>(*map);
    elements.setMapElement(string_t(u"url"), Variant(Primitive::String(string_t(reading.url))));
    elements.setMapElement(string_t(u"refusal"), Variant(Primitive::String(string_t(reading.refusal))));
    elements.setMapElement(string_t(u"given"), Variant(Primitive::String(string_t(reading.given))));
    return Variant(std::move(map));
}

Variant Application::fncInvokeImplShownAddress(ActorContext&, Args&& args) {
    const QString text = args.empty() ? QString() : args[0].toQString();
    return Variant(Primitive::String(string_t(typed_address::shown(QUrl(text, QUrl::TolerantMode)))));
}

Variant Application::fncInvokeImplKeptAddress(ActorContext&, Args&& args) {
    return Variant(Primitive::String(string_t(typed_address::kept(args.empty() ? QString() : args[0].toQString()))));
}

Variant Application::fncInvokeImplIsWebBrowserToolBarVisible(ActorContext& context, Args&&) {
    return Variant(Primitive::Boolean(
        context.property().get(key(u"app.settings.browser.toolbar_visible"), Primitive()).toBoolean()));
}

} // namespace jex::objects::core
