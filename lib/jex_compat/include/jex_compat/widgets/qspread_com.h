#pragma once

// The frame of the spreadsheet control: it loads the control library, hosts one of its grid
// windows as a child covering the frame, keeps the keyboard focus for it, and turns every
// message that reaches the grid into two signals: `onMessage` before the grid handles it (a
// true answer withholds the message, `result` becoming its answer) and `onMessageAfter` once
// the grid has handled it.

#include <jex_compat/vendor/spread_api.h>

#include <QFrame>
#include <QtGlobal>

#include <cstdint>

namespace jex::objects::compatible {

struct SpreadLibrary;

class Q_DECL_EXPORT QSpreadCom : public QFrame {
    Q_OBJECT
public:
    // Throws General_ExternalLibraryNotFound, General_NativeWindowNotCreated or
    // General_WindowSubclassingFailed; nothing is left behind then.
    explicit QSpreadCom(QWidget* parent = nullptr);
    ~QSpreadCom() override;

    SS_HWND nativeWindow() const { return mWindow; }
    // The library's functions; every call takes nativeWindow() first.
    const SpreadLibrary& library() const { return *mLibrary; }
    // From now on the frame's key presses and releases go to the grid, before any other filter
    // of the frame sees them: they reach the control object as the grid's key messages.
    void forwardKeys();

signals:
    bool onMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam, std::int64_t& result);
    void onMessageAfter(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The handle is the grid widget itself.
    QWidget* grid() const { return static_cast<QWidget*>(mWindow); }
    static int before(void* data, std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam, std::int64_t* result);
    static void after(void* data, std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam);

    const SpreadLibrary* mLibrary = nullptr;
    SS_HWND mWindow = nullptr;
};

} // namespace jex::objects::compatible
