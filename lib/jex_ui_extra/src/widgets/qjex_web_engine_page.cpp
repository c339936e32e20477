#include <jex_ui_extra/widgets/qjex_web_engine_page.h>

#include <jex_ui_extra/widgets/web_view_support.h>

#include <QAuthenticator>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace jex::objects::ui {

QJEXWebEnginePage::QJEXWebEnginePage(QObject* parent) : QWebEnginePage(parent) {}

QJEXWebEnginePage::QJEXWebEnginePage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

QJEXWebEnginePage::~QJEXWebEnginePage() = default;

bool QJEXWebEnginePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    return onNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage* QJEXWebEnginePage::createWindow(WebWindowType type) {
    if (type == WebDialog) {
        if (!settings()->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows))
            return nullptr;
        auto* popup = new QJEXWebPopup(profile(), view());
        popup->show();
        return popup->view()->page();
    }
    return mAllowNewTab ? mSubPage.data() : nullptr;
}

void QJEXWebEnginePage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg) {
    emit onAlert(msg);
    if (!mSilent)
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool QJEXWebEnginePage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) {
    emit onConfirm(msg);
    return mSilent || QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
}

bool QJEXWebEnginePage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                                         QString* result) {
    return mSilent || QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
}

QJEXWebPopup::QJEXWebPopup(QWebEngineProfile* profile, QWidget* parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    mView = new QWebEngineView(this);
    mView->setObjectName(QStringLiteral("jex-htmlview-view"));
    auto* page = new QJEXWebEnginePage(profile, mView);
    mView->setPage(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mView);
    mView->setFocus();
    connect(mView, &QWebEngineView::titleChanged, this, &QWidget::setWindowTitle);
    connect(page, &QWebEnginePage::geometryChangeRequested, this, &QJEXWebPopup::adjustGeometry);
    connect(page, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
    // A proxy's call for credentials gets those named with it; nobody is asked in a pop-up.
    connect(page, &QWebEnginePage::proxyAuthenticationRequired, page,
            [page](const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost) {
                if (!answerWithNamedProxyCredentials(*page, url, proxyHost, authenticator))
                    cancelCredentials(authenticator);
            });
    // The pop-up accepts every navigation.
    connect(page, &QJEXWebEnginePage::onNavigationRequest, page, [](const QUrl&, QWebEnginePage::NavigationType, bool) { return true; },
            Qt::DirectConnection);
}

void QJEXWebPopup::adjustGeometry(const QRect& newGeometry) {
    const QRect g = geometry();
    const QRect f = frameGeometry();
    setGeometry(newGeometry.adjusted(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                                     f.bottom() - g.bottom()));
}

void QJEXWebFrame::keyPressEvent(QKeyEvent* event) {
    QWidget::keyPressEvent(event);
    event->accept();
}

void QJEXWebFrame::keyReleaseEvent(QKeyEvent* event) {
    QWidget::keyReleaseEvent(event);
    event->accept();
}

void QGetResult::setValue(const QVariant& value) {
    mValue = value;
    emit valueChanged();
}

} // namespace jex::objects::ui
