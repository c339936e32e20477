#pragma once

// What the HTML views of this library and of the compatibility library do alike with their
// web view: the engine's render widget and its wiring, a page script's result waited for in
// the actor's nested event loop, printing the page, and credentials asked for it.

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/jex_event_loop.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <vector>

class QAuthenticator;
class QPrinter;

namespace jex {
class QEventFilter;
} // namespace jex

namespace jex::objects::ui {

// Run by the views' factories before a view object is made. Where no OpenGL context can be
// made (the offscreen platform) the engine would end the process when it draws: the view is
// refused with the resource-loading error that says why, and the reason is logged. Otherwise the
// engine is started for the actor (jexrt/runtime/web_engine_start.h) and its pages' loads pass a
// gate that refuses those whose proxy it cannot take, as the network module says (logged once).
void requireWebEngine(ActorContext& context);

// A new web view named "jex-htmlview-view" filling the frame (no margins), showing the page
// that makePage gives for it, with the PDF viewer on; the frame takes the focus strongly and
// hands it to the render widget once there is one.
template <class MakePage>
QWebEngineView* fillFrameWithView(QFrame* frame, MakePage makePage) {
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new QWebEngineView;
    view->setObjectName(QStringLiteral("jex-htmlview-view"));
    layout->addWidget(view);
    view->setPage(makePage(view));
    view->settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    frame->setFocusPolicy(Qt::StrongFocus);
    if (QWidget* render = view->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        render->setObjectName(QStringLiteral("jex-htmlview-render"));
        frame->setFocusProxy(render);
    }
    return view;
}

// The engine's drawing surface, which it creates and may replace; null before it exists.
QWidget* renderWidgetOf(QWebEngineView* view);
// Names the render widget "jex-htmlview-render" and hooks the display object's input filter
// and focus filter (each when there is one) onto it; unhook undoes the hooks.
void hookRenderWidget(QWidget* render, QEventFilter* filter, QObject* focusFilter);
void unhookRenderWidget(QWidget* render, QEventFilter* filter, QObject* focusFilter);
// Whether the render widget is one that the engine made after the view last hooked one: the
// engine makes the first when a page loads into a view that was never shown (a form left
// unshown by a failed start) and may replace it later. The view hooks it then; nothing is wrong.
bool isNewRenderWidget(const QWidget* render);

// The addresses a page's main frame was let go to since its last load ended. A load that fails
// at one of them failed; one that ends while the page still asks for another (the one it showed
// before) never left the page shown: its answer became a download, which is no failed load.
class MainFrameAddresses {
public:
    void asked(const QUrl& url) { mAsked.push_back(url); }
    // Whether the load that ended unsuccessfully is a failed load; the addresses are forgotten.
    bool failedLoad(const QUrl& requested);

private:
    std::vector<QUrl> mAsked;
};
// Makes the render widget the frame's focus proxy and gives it a disabled opacity effect.
void adoptRenderWidget(QWidget* frame, QWidget* render);
// Tab moves the focus into the render widget unless skip is set.
void setRenderTabFocus(QWidget* render, bool skip);

// Runs the script in the page and waits, user input held back, for its result: the holder's
// slot "setValue(QVariant)" receives it in a later turn of the loop. A positive timeout ends
// the wait with an invalid result.
template <class Holder>
QVariant runPageScript(ActorContext& context, QWebEnginePage& page, const QString& script, int timeoutMs) {
    Holder result;
    JEXEventLoop loop(context);
    QObject::connect(&result, &Holder::valueChanged, &loop, &JEXEventLoop::quit);
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &JEXEventLoop::quit);
    const QPointer<Holder> holder(&result);
    page.runJavaScript(script, [holder](const QVariant& value) {
        if (holder)
            QMetaObject::invokeMethod(holder.data(), "setValue", Qt::QueuedConnection, Q_ARG(QVariant, value));
    });
    if (timeoutMs > 0)
        timeout.start(timeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result.value();
}

// Prints the page on the printer, waiting for the engine (at most timeoutMs when positive);
// when it fails, the printer gets the failure text instead.
void printPage(QWebEnginePage& page, QPrinter* printer, const QString& failureText, int timeoutMs);

// The log lines of a credentials request: its start and end, and the dialog's.
struct CredentialsLog {
    const char16_t* request;
    const char16_t* dialogStart;
    const char16_t* dialogEnd;
    const char16_t* requestEnd;
};

// Answers the engine's request for credentials with none: it gives the request up, and the page
// gets the server's refusal.
void cancelCredentials(QAuthenticator* authenticator);

// Asks the user on the GUI thread (the main looper's blocking send) while the page's request
// waits; the authenticator gets the answer when it holds something, else the request is
// cancelled. False when nothing was given.
bool askPageCredentials(ActorContext& context, const QString& site, bool proxy, QAuthenticator* authenticator,
                        const CredentialsLog& log);

// The first time the proxy `proxyHost` of url's route asks the page for credentials, the
// authenticator gets those that the user named with the proxy (-proxy http://USER:PASSWORD@...,
// or a variable of the environment); false when there are none, or they were given already.
bool answerWithNamedProxyCredentials(QWebEnginePage& page, const QUrl& url, const QString& proxyHost,
                                     QAuthenticator* authenticator);

} // namespace jex::objects::ui
