#pragma once

// The Qt classes between Qt WebEngine and the compatibility HTML view. They are the extra UI
// library's web classes, whose rules the previous generation shares, with two differences:
// a page opens only dialog-like windows (never a browser window or tab), and such a window is
// the pop-up below.

#include <jex_ui_extra/widgets/qjex_web_engine_page.h>

namespace jex::objects::compatible {

class QJEXWebEnginePageCompat : public ui::QJEXWebEnginePage {
    Q_OBJECT

public:
    explicit QJEXWebEnginePageCompat(QObject* parent = nullptr);
    QJEXWebEnginePageCompat(QWebEngineProfile* profile, QObject* parent = nullptr);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
};

// A window a page script opened as a dialog; every navigation inside it goes ahead.
class QJEXWebPopupCompat : public ui::QJEXWebPopup {
    Q_OBJECT

public:
    QJEXWebPopupCompat(QWebEngineProfile* profile, QWidget* parent);
};

// The HTML view's outer widget: key events end there.
class QJEXWebFrameCompat : public ui::QJEXWebFrame {};

} // namespace jex::objects::compatible
