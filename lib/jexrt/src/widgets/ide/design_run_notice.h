#pragma once

// What the status line says while a design-time run holds the GUI thread: once the run has
// lasted a moment, the first forced repaint of its actor's shell shows which file runs and
// when it is stopped, and paints the line at once (nothing else paints while the run holds
// the thread). A run over before then shows nothing, so that quick builds do not flash the
// status line. Afterwards the text that was there comes back, unless something else took the
// line meanwhile.

#include <jexrt/runtime/shell.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

namespace jex {

class MainWindow;

class DesignRunNotice {
public:
    // Nothing is shown without a window.
    DesignRunNotice(Shell& shell, MainWindow* window, QString text, int afterMilliseconds);
    ~DesignRunNotice();
    DesignRunNotice(const DesignRunNotice&) = delete;
    DesignRunNotice& operator=(const DesignRunNotice&) = delete;

private:
    void onForcedRepaint();

    Shell& mShell;
    QPointer<MainWindow> mWindow;
    const QString mText;
    const int mAfter;
    QElapsedTimer mClock;
    Shell::CallbackId mCallback;
    bool mShown = false;
    QString mBefore;
};

} // namespace jex
