#pragma once

// The script class "JEX::Compatible::V51::Extension5::HtmlView": the previous generation's
// HTML browser control on Qt WebEngine. A script loads a URL or HTML text, hears of each
// navigation (and may cancel it), reads the page's HTML back, scrolls, zooms and prints the
// page; sites asking for credentials get the runtime's authentication dialog. Its code lives
// in the library's web part, opened on the class's first use.

#include <jex_compat/widgets/web_widgets.h>

#include <jex_ui_extra/widgets/web_view_support.h>

#include <jex_ui/objects/focus_object.h>

#include <jex_core/class_glue.h>

#include <QPointF>
#include <QPointer>
#include <QWebEngineView>

#include <cstdint>
#include <memory>
#include <vector>

class QAuthenticator;
class QPrinter;

namespace jex::objects::compatible {

namespace constants {
enum AllowActionCompat : std::int64_t {
    ALLOW_NONE = 0,
    ALLOW_SCRIPT = 1,
    ALLOW_JAVA = 2,
    ALLOW_ACTIVEX = 4,
    ALLOW_POPUP = 8,
    // Written only, never reported.
    ALLOW_ACCESS_FROM_LOCAL_CONTENT = 16,
};
} // namespace constants

class HtmlViewCompatObject : public ui::FocusObject {
public:
    HtmlViewCompatObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~HtmlViewCompatObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QPointer<QWebEngineView> webView() const { return mWebView; }
    QJEXWebEnginePageCompat* page() const;

    // Runs the script in the page and waits (user input held back) for its result.
    Primitive execJavaScript(const QString& script);
    static Primitive qvariantToPrimitive(const QVariant& value);

    std::int64_t allowAction() const;
    bool silent() const;
    void setSilent(bool silent);
    Variant value() const;
    void setValue(Variant&& value);
    // The title is the page's (the display object keeps the page's last one); a new one is
    // written into the document.
    void setTitle(const QString& title) override;

protected:
    virtual void setAllowAction(std::int64_t flags);
    virtual Variant fncGoBack(std::vector<Variant>&& args);
    virtual Variant fncGoForward(std::vector<Variant>&& args);
    virtual Variant fncGoUrl(std::vector<Variant>&& args);
    virtual Variant fncIsBusy(std::vector<Variant>&& args);
    virtual Variant fncPreview(std::vector<Variant>&& args);
    virtual Variant fncPrint(std::vector<Variant>&& args);
    virtual Variant fncRefresh(std::vector<Variant>&& args);
    virtual Variant fncScrollBy(std::vector<Variant>&& args);
    virtual Variant fncStop(std::vector<Variant>&& args);
    virtual Variant fncZoom(std::vector<Variant>&& args);

    void onInstancing() override;
    void onDestroying() override;
    void onCloning(IJEXObject& clone) const override;
    void onSyncing(bool& heavy) override;
    Variant fncSetScrollPos(std::vector<Variant>&& args) override;
    Variant fncGetScrollPos(std::vector<Variant>&& args) const override;
    bool performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) override;
    void setSkipTabFocus(bool skip) override;
    void performOnGetFocus(std::int64_t reason) override;
    void performOnLostFocus(std::int64_t reason) override;
    bool performObjectKey(std::int64_t key, Qt::KeyboardModifiers mods) override;

private:
    Variant constructor(std::vector<Variant>&& args);
    void setupComponent(bool force);
    QWidget* renderWidget() const;
    bool performOnNavigationRequest(const QUrl& url);
    void performOnLoadStarted();
    void performOnLoadFinished(bool ok);
    void performOnAlert(const QString& message);
    bool performOnConfirm(const QString& message);
    void performOnScrollPositionChanged(const QPointF& position);
    void performAuthenticationRequired(const QUrl& url, QAuthenticator* authenticator);
    void performProxyAuthenticationRequired(const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost);
    void performOnPaintRequested(QPrinter* printer);
    void performOnPrintRequested();
    // Whether the page has had its share of refused answers for the site.
    bool refusedTooOften(const QString& site);

    QPointer<QJEXWebFrameCompat> mFrame;
    QPointer<QWebEngineView> mWebView;
    string_t mHtml;
    Primitive mValue;
    bool mValueIsPrimitive = true;
    bool mBusy = false;
    QPointF mScrollPos;
    bool mFocusEntered = false;
    bool mRenderHooked = false;
    bool mPreviewRunning = false;
    std::int64_t mScrollMode = 0;
    bool mNavigationCancelled = false;
    ui::MainFrameAddresses mMainFrameAddresses;
    bool mStopped = false;
    bool mInitialBlank = true;
    // Answers given to the site asking in the current load, which a refused answer repeats.
    QString mAuthSite;
    int mAuthAnswers = 0;

    JEX_CORE_CLASS_GLUE(HtmlViewCompatObject)
};

} // namespace jex::objects::compatible
