// Application's small services on the calling actor: the response cache of its own server, the
// clipboard, waiting and event processing, collection and object statistics.

#include <jex_core/objects/application_object.h>

#include <jex_core/declaration_text.h>
#include "objects/record_fields.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/cache_manager.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/loader_response.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/resource_loader.h>

#include <jex/threading/attached_looper.h>
#include <jex/types/host_locator.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <utility>

namespace jex::objects::core {

namespace {

using Clock = std::chrono::steady_clock;

HostLocator ownHost(const ActorContext& context) {
    return HostLocator(context.getSourceURL());
}

// The clipboard belongs to the GUI thread: actors elsewhere reach it through the main looper.
void onClipboard(const std::function<void(QClipboard&)>& use) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw exceptions::SYS::Internal_NotImplemented(
            string_t(u"Application : there is no clipboard in a process without a graphical application"));
    if (AppContext::isMainThread())
        use(*QGuiApplication::clipboard());
    else
        AppContext::mainLooper().send([&use] { use(*QGuiApplication::clipboard()); });
}

} // namespace

Variant Application::fncCache(ActorContext& context, Args&& args) {
    loader::Request request(QUrl(args.at(0).toQString(), QUrl::TolerantMode));
    request.setCacheMode(loader::CacheControl::Cache);
    const loader::Response response = context.resourceLoader().load(std::move(request));
    loader::checkStatus(response, {200});
    // Compiled only to prove that the body is script code; a compile error reaches the caller.
    context.engine().compile(response);
    return Variant();
}

Variant Application::fncDeleteCache(ActorContext& context, Args&& args) {
    if (args.empty()) {
        CacheManager::eraseCache(ownHost(context));
        return Variant();
    }
    // Only the actor's own server: another's cached responses are none of its business.
    const QUrl url = context.resourceLoader().resolveUrl(QUrl(args[0].toQString(), QUrl::TolerantMode));
    if (HostLocator(url) == ownHost(context))
        CacheManager::eraseCache(url);
    return Variant();
}

Variant Application::fncCacheDate(ActorContext& context, Args&&) {
    return Variant(Primitive::Date(context.service<CacheManager>().lastModifiedCacheDateUTC(ownHost(context))));
}

Variant Application::fncCopyString(ActorContext&, Args&& args) {
    const QString text = args.at(0).toQString();
    onClipboard([&text](QClipboard& clipboard) { clipboard.setText(text, QClipboard::Clipboard); });
    return Variant();
}

Variant Application::fncPasteString(ActorContext&, Args&&) {
    QString text;
    onClipboard([&text](QClipboard& clipboard) { text = clipboard.text(QClipboard::Clipboard); });
    return Variant(Primitive::String(string_t(text)));
}

void Application::sleep(ActorContext& context, double seconds) {
    if (std::isnan(seconds) || seconds < 0)
        return;
    if (seconds == 0) {
        std::this_thread::yield();
        return;
    }
    // About 31 years at most, so that the end time stays within the clock's range.
    const auto duration = std::chrono::duration<double>(std::min(seconds, 1e9));
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(duration);
    for (;;) {
        const Clock::time_point sliceEnd = Clock::now() + std::chrono::milliseconds(100);
        std::this_thread::sleep_until(std::min(end, sliceEnd));
        // The debugger's Stop (an abort) ends the sleep too.
        if (end <= sliceEnd || context.isFinishing() || context.engine().isAborted())
            return;
        // Keeps the window alive; an exception held for the actor surfaces here.
        context.processEventIfNecessary();
    }
}

Variant Application::fncSleepSec(ActorContext& context, Args&& args) {
    sleep(context, args.at(0).toNumber());
    return Variant();
}

Variant Application::fncSleepMilliSec(ActorContext& context, Args&& args) {
    sleep(context, args.at(0).toNumber() / 1000);
    return Variant();
}

Variant Application::fncSyncObject(ActorContext& context, Args&&) {
    context.objectManager().syncObject(false);
    AppContext::processEvents(false);
    context.checkAndRethrowException();
    return Variant();
}

Variant Application::fncProcessEvents(ActorContext& context, Args&& args) {
    if (!args.empty() && args[0].toBoolean()) {
        AppContext::processEvents(false);
        context.checkAndRethrowException();
    } else {
        context.processEventIfNecessary();
    }
    return Variant();
}

Variant Application::fncGc(ActorContext& context, Args&& args) {
    if (!args.empty() && args[0].toBoolean())
        context.referenceManager().fullGC(false);
    else
        context.referenceManager().fastGC(true);
    return Variant();
}

Variant Application::fncGetTickCount(ActorContext&, const TickBase& base) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - base);
    return Variant(Primitive::Number(static_cast<double>(elapsed.count()) / 1e9 * 1000));
}

Variant Application::fncGetObjectCount(ActorContext& context, Args&& args) {
    ReferenceManager& references = context.referenceManager();
    const qname_t name = args.empty() ? qname_t() : qname_t::fromString(args[0].toString());
    if (name.empty())
        return Variant(Primitive::Integer(static_cast<long long>(references.getRetainedHandleCount())));
    const Class* cls = context.classManager().find(name, context.engine().getSourceNamespace());
    return Variant(Primitive::Integer(cls ? static_cast<long long>(references.calcObjectCount(*cls)) : 0));
}

Variant Application::fncGetObjectStatistics(ActorContext& context, Args&&) {
    Reference::Local<IJEXArrayHolder> array = context.makeRecordArrayObject(0);
    for (const auto& [name, count] : context.referenceManager().getSortedInstanceCountByClassName()) {
        Reference::Local<IJEXObject> record = context.makeRecordObject();
        appendField(record, sym(u"clsName"), context.makeStringObject(name.str()));
        appendField(record, sym(u"count"), context.makeNumberObject(static_cast<double>(count)));
        array->appendArrayItem(std::move(record), ~std::uint64_t(0));
    }
    return Variant(std::move(array));
}

} // namespace jex::objects::core
