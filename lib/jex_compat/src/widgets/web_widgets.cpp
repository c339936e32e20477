#include <jex_compat/widgets/web_widgets.h>

#include <QWebEngineSettings>

namespace jex::objects::compatible {

QJEXWebEnginePageCompat::QJEXWebEnginePageCompat(QObject* parent) : ui::QJEXWebEnginePage(parent) {}

QJEXWebEnginePageCompat::QJEXWebEnginePageCompat(QWebEngineProfile* profile, QObject* parent)
    : ui::QJEXWebEnginePage(profile, parent) {}

QWebEnginePage* QJEXWebEnginePageCompat::createWindow(WebWindowType type) {
    if (type != WebDialog || !settings()->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows))
        return nullptr;
    auto* popup = new QJEXWebPopupCompat(profile(), view());
    popup->show();
    return popup->view()->page();
}

QJEXWebPopupCompat::QJEXWebPopupCompat(QWebEngineProfile* profile, QWidget* parent)
    : ui::QJEXWebPopup(profile, parent) {}

} // namespace jex::objects::compatible
