// The print preview's printing and hand-over: the print dialog of the shown pages, the direct
// print of a document without a visible preview, and the preview of a document in the
// print-stream viewer of another context, fed by inter-context messages. Both direct
// methods collect the document's pages first, waiting with the actor's events running.

#include <jex_ui_extra/objects/print_preview_object.h>
#include <jex_ui_extra/objects/print_page_view.h>

#include "objects/printing_declaration.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/engine.h>

#include <jex/logging/log.h>

#include <QApplication>
#include <QEventLoop>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QUuid>

#include <cmath>
#include <deque>

namespace jex::objects::printing {

using namespace constants;

namespace {

QString pageText(const binary_t& bytes) { return QString::fromUtf8(bytes); }

// Numbers travel in the viewer's messages as their decimal text.
string_t decimal(std::int64_t value) { return string_t(QString::number(value)); }

// The range arguments both direct methods refuse.
void checkPrintRange(std::int64_t from, std::int64_t to) {
    if ((from == 0 && to != 0) || from < 0 || (to != 0 && from > to))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
}

// The messages of one viewer, posted in order. Until the viewer has registered its address a
// post reaches nobody: the message and those after it wait, so that no page is lost.
class PssViewerChannel {
public:
    static constexpr int kDeliveryMilliseconds = 30 * 1000;

    PssViewerChannel(ActorContext& context, Method::Accessor post, string_t serviceId, string_t portId)
        : mContext(context), mPost(std::move(post)), mServiceId(std::move(serviceId)), mPortId(std::move(portId)) {}

    // Posts at once; the number of contexts reached.
    std::int64_t postNow(const Reference::Local<IJEXObject>& message) {
        std::vector<Variant> args{textValue(mServiceId), textValue(mPortId), Variant(message)};
        return mPost.invoke(std::move(args), true).toInteger();
    }

    void send(std::initializer_list<std::pair<const char16_t*, string_t>> entries) {
        const Reference::Local<IJEXObject> map = mContext.makeMapObject();
        for (const auto& entry : entries)
            map->method(sym(u"[]="), -1).invoke({textValue(string_t(entry.first)), textValue(entry.second)}, true);
        map->method(sym(u"<freeze>"), -1).invoke({}, true);
        mPending.push_back(map);
        flush();
    }

    void flush() {
        while (!mPending.empty() && postNow(mPending.front()) > 0)
            mPending.pop_front();
    }

    // Lets the viewer start and register, posting what waits, for a bounded time.
    void deliverAll() {
        if (mPending.empty())
            return;
        QEventLoop loop;
        QTimer retry;
        QObject::connect(&retry, &QTimer::timeout, &loop, [&] {
            flush();
            if (mPending.empty())
                loop.quit();
        });
        QTimer::singleShot(kDeliveryMilliseconds, &loop, &QEventLoop::quit);
        retry.start(50);
        loop.exec();
        if (!mPending.empty())
            Log::w(LogType::Other, string_t(QStringLiteral("print_preview_printing.cpp:%1 - the print-stream viewer did not "
                                                           "register; %2 messages were not delivered")
                                                .arg(__LINE__)
                                                .arg(mPending.size())));
    }

    void sendPaper(const PrintableDocumentObject& d) {
        send({{u"command", string_t(u"setPageSize")},
              {u"pageSize", decimal(d.paperSize())},
              {u"width", decimal(d.width())},
              {u"height", decimal(d.height())}});
        send({{u"command", string_t(u"setOrientation")}, {u"orientation", decimal(d.orientation())}});
        send({{u"command", string_t(u"setMargins")},
              {u"marginLeft", decimal(std::int64_t(std::trunc(d.marginLeft())))},
              {u"marginTop", decimal(std::int64_t(std::trunc(d.marginTop())))}});
    }

private:
    ActorContext& mContext;
    Method::Accessor mPost;
    string_t mServiceId;
    string_t mPortId;
    std::deque<Reference::Local<IJEXObject>> mPending;
};

} // namespace

Variant PrintPreviewObject::fncPrintDialog(std::vector<Variant>&&) {
    if (mView && mView->showPrintDialog())
        mView->print();
    return Variant();
}

// The wait runs the actor's events in a loop of its own, woken by the document's end and
// checked once a second, and gives up after a total time, so the GUI never sleeps.
void PrintPreviewObject::retrievePrintableDocument(ActorContext& context, Reference::Local<PrintableDocumentObject> document,
                                                   std::function<void(const string_t&)> page) {
    const Reference::Local<PrintPreviewObject> listener =
        Reference::Local<PrintPreviewObject>::make(context, Class::getClassFromSpec(context, spec()), symbol_t());
    const Reference::Local<core::Object> target = listener.cast<core::Object>();
    QEventLoop loop;
    bool waiting = true;
    const Handle::Id documentId = document.handleId();
    const auto stop = [&] {
        waiting = false;
        loop.quit();
    };
    document->setCallback(target, stop, [] {},
                          [&page, documentId](std::int64_t n) {
                              const Reference::Local<PrintableDocumentObject> d(documentId);
                              if (d)
                                  page(string_t(pageText(d->pageData(n))));
                          },
                          stop);
    for (std::int64_t n = 1; n <= document->pageCount(); ++n)
        page(string_t(pageText(document->pageData(n))));
    if (document->status() != STATUS_FINISHED && document->status() != STATUS_FAILED &&
        document->status() == STATUS_GENERATING) {
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (document->status() != STATUS_GENERATING) {
                stop();
                return;
            }
            Log::w(LogType::Other, string_t(QStringLiteral("print_preview_printing.cpp:%1 - PrintPreviewObject::"
                                                           "retrievePrintableDocument(): waiting for PrintableDocument...")
                                                .arg(__LINE__)));
        });
        QTimer::singleShot(kDocumentWaitMilliseconds, &loop, stop);
        tick.start(1000);
        if (waiting)
            loop.exec();
    }
    document->clearCallback(target);
}

Variant PrintPreviewObject::fncPrintDialogDirect(ActorContext& context, std::vector<Variant>&& args) {
    const Reference::Local<PrintableDocumentObject> doc =
        args.empty() ? Reference::Local<PrintableDocumentObject>() : printableDocumentOf(args[0]);
    if (!doc)
        return Variant();
    const QString printer = args.size() > 1 ? args[1].toQString() : QString();
    const std::int64_t from = args.size() > 2 ? args[2].toInteger() : 0;
    const std::int64_t to = args.size() > 3 ? args[3].toInteger() : 0;
    const std::int64_t copies = args.size() > 4 ? args[4].toInteger() : 1;
    checkPrintRange(from, to);
    if (copies < 1)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const std::unique_ptr<QSvgPageView> view(makePrintPageView(context, QApplication::activeWindow()));
    view->setPageRange(int(from), int(to));
    view->setNumCopies(int(copies));
    view->setTitle(doc->title().q_str());
    AppliedPaper applied = AppliedPaper::of(*doc);
    const Handle::Id documentId = doc.handleId();
    retrievePrintableDocument(context, doc, [&](const string_t& svg) {
        const Reference::Local<PrintableDocumentObject> d(documentId);
        if (d && AppliedPaper::of(*d) != applied) {
            applyPaper(*view, *d);
            applied = AppliedPaper::of(*d);
        }
        view->addSvg(svg.q_str());
    });
    Log::w(LogType::Other, string_t(QStringLiteral("print_preview_printing.cpp:%1 - PrintableDocument is now ready. "
                                                   "Launching print dialog...")
                                        .arg(__LINE__)));
    // The dialog starts from the document's paper, as the direct print does.
    applyPaper(*view, *doc);
    if (printer.isEmpty() || QPrinterInfo::printerInfo(printer).isNull()) {
        if (view->showPrintConfigDialog())
            view->print();
    } else {
        view->setPrinterName(printer);
        view->print();
    }
    return Variant();
}

Variant PrintPreviewObject::fncPreviewDirect(ActorContext& context, std::vector<Variant>&& args) {
    const Reference::Local<PrintableDocumentObject> doc =
        args.empty() ? Reference::Local<PrintableDocumentObject>() : printableDocumentOf(args[0]);
    if (!doc)
        return Variant();
    const std::int64_t target = args.size() > 1 && args[1].toInteger() == 0 ? 12 : 11;
    const std::int64_t from = args.size() > 2 ? args[2].toInteger() : 1;
    std::int64_t to = args.size() > 3 ? args[3].toInteger() : 0;
    checkPrintRange(from, to);
    const Class* application =
        context.classManager().find(className(u"JEX::Common::Core::Application"), context.engine().getSourceNamespace());
    if (application == nullptr)
        return Variant();
    const Method::Accessor login = application->findStaticMethod(sym(u"login"));
    const Method::Accessor post = application->findStaticMethod(sym(u"postInterContextMessage"));
    if (!login || !post)
        return Variant();
    const string_t serviceId(u"QuillonPss");
    QString port = QUuid::createUuid().toString();
    port.replace(QRegularExpression(QStringLiteral("\\{([\\w\\d]+)\\-([\\w\\d]+)\\-([\\w\\d]+)\\-([\\w\\d]+)\\-([\\w\\d]+)\\}")),
                 QStringLiteral("\\1\\2\\3\\4"));
    const string_t portId(QStringLiteral("PssViewer") + port);
    const string_t properties(QStringLiteral("serviceId=%1&portId=%2&tabMulti=false&tabAutoHide=false&toolBar=false")
                                  .arg(serviceId.q_str(), portId.q_str()));
    PssViewerChannel channel(context, post, serviceId, portId);
    const Reference::Local<IJEXObject> raise = context.makeMapObject();
    raise->method(sym(u"[]="), -1).invoke({textValue(string_t(u"command")), textValue(string_t(u"raise"))}, true);
    raise->method(sym(u"<freeze>"), -1).invoke({}, true);
    if (channel.postNow(raise) == 0)
        login.invoke({textValue(string_t()), integerValue(target), textValue(properties)}, true);
    channel.sendPaper(*doc);
    AppliedPaper applied = AppliedPaper::of(*doc);
    std::int64_t pages = 0;
    const Handle::Id documentId = doc.handleId();
    retrievePrintableDocument(context, doc, [&](const string_t& svg) {
        const Reference::Local<PrintableDocumentObject> d(documentId);
        if (d && AppliedPaper::of(*d) != applied) {
            channel.sendPaper(*d);
            applied = AppliedPaper::of(*d);
        }
        channel.send({{u"command", string_t(u"addSvg")}, {u"svg", svg}});
        ++pages;
    });
    if (from > 0 && to == 0)
        to = pages;
    // The tab bears the document's name: its title, as far as it is known once its pages came
    // (a print stream tells it with its paper), else the name it was declared with.
    if (const Reference::Local<PrintableDocumentObject> d(documentId); d) {
        const string_t title = d->title().empty() ? d->name().str() : d->title();
        channel.send({{u"command", string_t(u"setTitle")}, {u"title", title}});
    }
    channel.send({{u"command", string_t(u"setPageRange")}, {u"fromPage", decimal(from)}, {u"toPage", decimal(to)}});
    channel.deliverAll();
    return Variant();
}

} // namespace jex::objects::printing
