#include "design_run_notice.h"

#include <jexrt/widgets/main_window.h>

#include <utility>

namespace jex {

DesignRunNotice::DesignRunNotice(Shell& shell, MainWindow* window, QString text, int afterMilliseconds)
    : mShell(shell), mWindow(window), mText(std::move(text)), mAfter(afterMilliseconds) {
    if (!mWindow)
        return;
    mClock.start();
    mCallback = mShell.registerForceRepaintCalback([this] { onForcedRepaint(); });
}

DesignRunNotice::~DesignRunNotice() {
    if (!mCallback.empty())
        mShell.unregisterForceRepaintCallback(mCallback);
    if (mShown && mWindow && mWindow->statusMessage() == mText)
        mWindow->showStatusMessage(mBefore);
}

void DesignRunNotice::onForcedRepaint() {
    if (mShown || !mWindow || mClock.elapsed() < mAfter)
        return;
    mShown = true;
    mBefore = mWindow->statusMessage();
    mWindow->showStatusMessage(mText);
    mWindow->paintStatusLine();
}

} // namespace jex
