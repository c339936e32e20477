#include <jexrt/runtime/start_page.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/open_failure.h>
#include <jexrt/runtime/typed_address.h>
#include <jexrt/widgets/base_widget.h>

#include <jex/logging/log.h>
#include <jex/types/exception.h>

#include <QPointer>
#include <QTextStream>

#include <memory>
#include <utility>

namespace jex::start_page {

namespace {

bool isBuiltInPage(const QUrl& url) {
    return url.scheme() == QLatin1String("assets");
}

} // namespace

Actor::InitParams entry(const QUrl& page) {
    Actor::InitParams params(page, AppInfo::maxApiVersion());
    if (isBuiltInPage(page))
        params.classLibraries.emplace(std::initializer_list<string_t>{string_t(u"jex_core"), string_t(u"jex_ui")});
    return params;
}

ActorManager::StartObserver fallback(AppContext& app, const QUrl& page, std::function<BaseWidget*()> tab) {
    if (isBuiltInPage(page))
        return {};
    return [&app, page, tab = std::move(tab)](ActorManager::StartOutcome outcome, const jex_exception* failure) {
        if (outcome != ActorManager::StartOutcome::Failed)
            return;
        // As the user gave it, which the login page offers to change.
        const QString address = typed_address::shown(page);
        Log::w(LogType::Runtime, [&](QTextStream& s) {
            s << "AppContext : the start page " << address << " failed : " << failure->message().q_str();
        });
        Actor::InitParams login = entry(AppContext::builtInLoginJEX());
        login.properties.emplace(qname_t::fromString(string_t(u"startPage")), Primitive::String(string_t(address)));
        login.properties.emplace(qname_t::fromString(string_t(u"startPageFailure")),
                                 Primitive::String(string_t(open_failure::text(page, *failure))));
        // A tab closed meanwhile takes its start with it.
        BaseWidget* const shown = tab();
        if (shown == nullptr)
            return;
        shown->detachRootWidget();
        app.actorManager().makeWindowActor(ActorAddress(), shown, std::move(login));
    };
}

void start(AppContext& app, Actor::InitParams&& page, std::function<BaseWidget*()> makeTab) {
    const QUrl url = page.url;
    // The tab the page made, if it made one; else the fall-back makes it.
    auto made = std::make_shared<QPointer<BaseWidget>>();
    auto makeRecordedTab = [makeTab, made] {
        *made = makeTab();
        return made->data();
    };
    app.actorManager().makeWindowActor(ActorAddress(), makeRecordedTab, std::move(page),
                                       fallback(app, url, [makeTab, made]() -> BaseWidget* {
                                           return *made ? made->data() : makeTab();
                                       }));
}

void start(AppContext& app, Actor::InitParams&& page, BaseWidget* tab) {
    const QUrl url = page.url;
    const QPointer<BaseWidget> shown(tab);
    app.actorManager().makeWindowActor(ActorAddress(), tab, std::move(page),
                                       fallback(app, url, [shown] { return shown.data(); }));
}

} // namespace jex::start_page
