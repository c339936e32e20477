#pragma once

// The script class "JEX::Common::UI::HtmlView": web content inside a form over Qt WebEngine.
// The script navigates, shows HTML text or bytes, runs JavaScript in the page and gets its
// result as a script value, scrolls and zooms the page and opens its print preview; the
// engine's navigation requests and JavaScript dialogs become script events.

#include <jex_ui_extra/widgets/qjex_web_engine_page.h>
#include <jex_ui_extra/widgets/web_view_support.h>

#include <jex_ui/objects/focus_object.h>

#include <jex_core/class_glue.h>

#include <QPointF>
#include <QPointer>
#include <QUrl>
#include <QWebEngineView>

#include <cstdint>
#include <memory>
#include <vector>

class QAuthenticator;
class QPrinter;

namespace jex::objects::ui {

namespace constants {
enum AllowAction : std::int64_t {
    ALLOW_NONE = 0,
    ALLOW_SCRIPT = 1,
    ALLOW_POPUP = 8,
    ALLOW_ACCESSFROMLOCALCONTENT = 16,
    ALLOW_ALL = -1,
};
} // namespace constants

class HtmlViewObject : public FocusObject {
public:
    HtmlViewObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~HtmlViewObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QWebEngineView* webView() const { return mView.data(); }
    QJEXWebEnginePage* page() const;

    // Runs the script in the page and waits for its result; void when the script throws,
    // gives nothing, or the page does not answer in time.
    Primitive execJavaScript(const QString& script);
    static Primitive qvariantToPrimitive(const QVariant& value);

    void setTitle(const QString& title) override;

protected:
    // The engine settings behind the allowed-action bits.
    virtual void setAllowAction(std::int64_t flags);
    std::int64_t allowAction() const;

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

    // A link or a script of the page asked for a new window or tab at the address: the view
    // shows it itself, as a link to the same window (BeforeNavigate first).
    virtual void performOnNewWindow(const QUrl& url);
    // New windows and tabs land in a page that is never shown, and the view hears of them there.
    // Each window gets a page of its own: the engine hands a page the new window's address once,
    // so a page kept would tell of the first window only. The last window's page stays until the
    // next window, so that what it started (a download) is still the view's.
    void newSubPage();
    QPointer<QJEXWebEnginePage> mSubPage;
    QPointer<QJEXWebEnginePage> mPreviousSubPage;

private:
    Variant fncGoUrl(std::vector<Variant>&& args);
    Variant fncGoBack(std::vector<Variant>&& args);
    Variant fncGoForward(std::vector<Variant>&& args);
    Variant fncRefresh(std::vector<Variant>&& args);
    Variant fncStop(std::vector<Variant>&& args);
    Variant fncZoom(std::vector<Variant>&& args);
    Variant fncPrintPage(std::vector<Variant>&& args);
    Variant fncScrollBy(std::vector<Variant>&& args);
    Variant fncExecJavaScript(std::vector<Variant>&& args);

    void setValue(Variant&& value);
    void setupComponent(bool force);
    QWidget* renderWidget() const;
    void performOnLoadFinished(bool ok);
    bool performOnNavigationRequest(const QUrl& url, bool isMainFrame);
    void performOnScrollPositionChanged(const QPointF& position);
    void performOnPaintRequested(QPrinter* printer);
    void performAuthenticationRequired(const QUrl& url, QAuthenticator* authenticator);
    void performProxyAuthenticationRequired(const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost);

    QPointer<QJEXWebFrame> mFrame;
    QPointer<QWebEngineView> mView;
    string_t mValue;
    bool mBusy = false;
    // Navigations of the page that BeforeNavigate refused, whose failed loads are still to come.
    int mRefusedLoads = 0;
    // Pages that the script gave as the value, whose loads are still to be asked for.
    int mValueLoads = 0;
    MainFrameAddresses mMainFrameAddresses;
    QPointF mLastScrollPosition;
    bool mHasFocus = false;
    bool mComponentSetUp = false;
    bool mPrinting = false;

    JEX_CORE_CLASS_GLUE(HtmlViewObject)
};

} // namespace jex::objects::ui
