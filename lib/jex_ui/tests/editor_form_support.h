#pragma once

// Editors on a form in a shown, active window, so that the keyboard focus moves as it does
// for a person: `showWindow` shows and synchronises it, `focusOn` gives a control the focus
// as Tab would and lets the focus handling finish.

#include "ui_script_support.h"

#include <QApplication>

namespace jex::test {

class EditorForm : public UiScript {
protected:
    using UiScript::UiScript;

    void showWindow() {
        base().show();
        base().activateWindow();
        QApplication::setActiveWindow(&base());
        QCoreApplication::processEvents();
        sync();
        QCoreApplication::processEvents();
    }
    void focusOn(const char* path) {
        widget(path)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
};

} // namespace jex::test
