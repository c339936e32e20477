#pragma once

// The Qt classes between Qt WebEngine and the HTML view: the page that turns navigation
// requests and JavaScript dialogs into signals with a result and decides where new windows
// open, the pop-up window for dialog-like windows, the frame that keeps key events from the
// parent widgets, and the holder through which a JavaScript result reaches a waiting loop.

#include <QDialog>
#include <QFrame>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

class QWebEngineProfile;

namespace jex::objects::ui {

class QJEXWebEnginePage : public QWebEnginePage {
    Q_OBJECT

public:
    explicit QJEXWebEnginePage(QObject* parent = nullptr);
    QJEXWebEnginePage(QWebEngineProfile* profile, QObject* parent = nullptr);
    ~QJEXWebEnginePage() override;

    // Whether the engine's own alert, confirm and prompt boxes stay hidden.
    bool isSilent() const { return mSilent; }
    void setSilent(bool silent) { mSilent = silent; }
    // Browser windows and tabs open in the sub page (never shown) when allowed.
    bool allowNewTab() const { return mAllowNewTab; }
    void setAllowNewTab(bool allow) { mAllowNewTab = allow; }
    QWebEnginePage* subPage() const { return mSubPage.data(); }
    void setSubPage(QWebEnginePage* page) { mSubPage = page; }

signals:
    // A signal's result is its last receiver's; false without one, so a page nobody listens
    // to loads nothing.
    bool onNavigationRequest(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame);
    void onAlert(const QString& msg);
    bool onConfirm(const QString& msg);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;

private:
    bool mSilent = false;
    bool mAllowNewTab = false;
    QPointer<QWebEnginePage> mSubPage;
};

// A window a page opened as a dialog: deleted when closed, its title the page's, its
// geometry the page's requests.
class QJEXWebPopup : public QDialog {
    Q_OBJECT

public:
    QJEXWebPopup(QWebEngineProfile* profile, QWidget* parent);
    QWebEngineView* view() const { return mView.data(); }

public slots:
    void adjustGeometry(const QRect& newGeometry);

private:
    QPointer<QWebEngineView> mView;
};

// Key events that reach the frame end there.
class QJEXWebFrame : public QFrame {
protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

// One JavaScript result on its way from the engine's callback to a waiting loop.
class QGetResult : public QObject {
    Q_OBJECT

public:
    const QVariant& value() const { return mValue; }

signals:
    void valueChanged();

public slots:
    void setValue(const QVariant& value);

private:
    QVariant mValue;
};

} // namespace jex::objects::ui
