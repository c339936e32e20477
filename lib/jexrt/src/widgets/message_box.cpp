#include <jexrt/widgets/message_box.h>

#include <jexrt/runtime/interactive_screen.h>
#include <jexrt/widgets/modal_blocking.h>

#include <jex/logging/log.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextStream>
#include <QThread>
#include <QWindow>

#include <utility>

namespace jex {

namespace {

MessageBoxAnswer& answerInPlace() {
    static MessageBoxAnswer answer;
    return answer;
}

QMessageBox::StandardButton closedAnswer(QMessageBox::StandardButtons buttons) {
    for (const QMessageBox::StandardButton escape : {QMessageBox::Cancel, QMessageBox::No})
        if (buttons & escape)
            return escape;
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
        if (buttons & bit)
            return QMessageBox::StandardButton(bit);
    return QMessageBox::NoButton;
}

// A box's text as a reader of the log sees it: markup becomes the text it shows.
QString plainText(const QString& text, Qt::TextFormat format) {
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

void logBox(QMessageBox::Icon icon, const QString& text, const QString& informative, Qt::TextFormat format,
            LogType type) {
    const auto write = [&](QTextStream& s) {
        s << plainText(text, format);
        if (!informative.isEmpty())
            s << '\n' << plainText(informative, format);
    };
    if (icon == QMessageBox::Critical || icon == QMessageBox::Warning)
        Log::w(type, write);
    else
        Log::i(type, write);
}

// The screen the box opens on: its parent's, else the one under the mouse, as Qt chooses.
const QScreen* screenOf(const QMessageBox& box) {
    if (const QWidget* parent = box.parentWidget())
        return parent->screen();
    const QScreen* under = QGuiApplication::screenAt(QCursor::pos());
    return under ? under : QGuiApplication::primaryScreen();
}

// The pane that Show Details... opens below the buttons (it holds the box's one text edit);
// none before a detailed text is set.
const QWidget* detailsOf(const QMessageBox& box) {
    const auto* text = box.findChild<QTextEdit*>();
    return text ? text->parentWidget() : nullptr;
}

// Moves a box that grows below its screen's foot (its details opened) up onto the screen: Qt
// places it once, for the size it shows at first.
class KeptOnScreen final : public QObject {
public:
    KeptOnScreen(QMessageBox& box, const QRect& room) : QObject(&box), mRoom(room) { box.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Resize && box && box->isVisible()) {
            const int below = box->frameGeometry().bottom() - mRoom.bottom();
            if (below > 0)
                box->move(box->x(), qMax(mRoom.top(), box->y() - below));
        }
        return false;
    }

private:
    const QRect mRoom;
};

// A box whose window a modal window blocks is, while it runs, that modal window's transient: it
// stands over it and, as it closes, hands the keyboard straight back to it, also where a window
// manager chooses the window that takes the keyboard next (the window the box is transient for,
// which the user could not reach): on its way the modal window's control would hear the focus
// lost and taken again. The box stays its own window's child, so that the modal window deleted
// and collected while the box runs does not delete the box with it. A box of a window that takes
// input (an independent or owned modeless dialog) stays its window's. Where the modal window
// closed while the box was up, nobody activates a window as the box closes: the keyboard goes
// to the box's own window (or to the modal window that blocks it now).
class OwnedByBlockingModal {
public:
    explicit OwnedByBlockingModal(QMessageBox& box) : mOwn(box.parentWidget()), mModal(blockingModalWindow(mOwn)) {
        if (!mModal)
            return;
        box.winId();
        if (QWindow* handle = box.windowHandle())
            handle->setTransientParent(mModal->windowHandle());
    }
    ~OwnedByBlockingModal() {
        if (!mModal || mModal->isVisible() || !mOwn)
            return;
        QWidget* blocking = blockingModalWindow(mOwn);
        (blocking ? blocking : mOwn->window())->activateWindow();
    }
    OwnedByBlockingModal(const OwnedByBlockingModal&) = delete;
    OwnedByBlockingModal& operator=(const OwnedByBlockingModal&) = delete;

private:
    const QPointer<QWidget> mOwn;
    const QPointer<QWidget> mModal;
};

} // namespace

void fitMessageBoxToScreen(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const QScreen* screen = screenOf(box);
    // Once is enough: a box run again keeps its scroll area.
    if (!label || !grid || !screen || label->parentWidget() != &box)
        return;
    const QRect room = screen->availableGeometry();
    // The width QMessageBox gives a long text, and the height it leaves for the text once the
    // title, the buttons, the details the box may open and the margins have theirs.
    const int width = qMin(room.width() / 2, 500);
    const auto* buttons = box.findChild<QDialogButtonBox*>();
    const QWidget* details = detailsOf(box);
    const int height = room.height() - (buttons ? buttons->sizeHint().height() : 0) -
                       (details ? details->sizeHint().height() + grid->verticalSpacing() : 0) - 120;
    label->setWordWrap(true);
    if (label->heightForWidth(width) <= height)
        return;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* area = new QScrollArea(&box);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(label);
    area->setMinimumSize(width + area->verticalScrollBar()->sizeHint().width(), qMax(height, 100));
    area->setMaximumHeight(qMax(height, 100));
    grid->addWidget(area, row, column, rows, columns);
    if (details)
        new KeptOnScreen(box, room);
}

bool messageBoxRuns() {
    if (answerInPlace()) {
        const QCoreApplication* app = QCoreApplication::instance();
        return app && QThread::currentThread() == app->thread();
    }
    return canShowModalDialog();
}

int answerWithoutMessageBox(QMessageBox::Icon icon, const QString& text, const QString& informative,
                            Qt::TextFormat format, QMessageBox::StandardButtons buttons, LogType logType) {
    logBox(icon, text, informative, format, logType);
    return closedAnswer(buttons);
}

int execMessageBox(QMessageBox& box, LogType logType) {
    const OwnedByBlockingModal owned(box);
    fitMessageBoxToScreen(box);
    if (const MessageBoxAnswer& answer = answerInPlace())
        return answer(box);
    if (canShowModalDialog())
        return box.exec();
    logBox(box.icon(), box.text(), box.informativeText(), box.textFormat(), logType);
    return closedAnswer(box.standardButtons());
}

QMessageBox::StandardButton showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton, LogType logType) {
    // No widget where none may be shown: off the GUI thread one must not even be made.
    if (!messageBoxRuns())
        return QMessageBox::StandardButton(answerWithoutMessageBox(icon, text, QString(), Qt::AutoText, buttons, logType));
    QMessageBox box(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(execMessageBox(box, logType));
}

MessageBoxAnswer setMessageBoxAnswer(MessageBoxAnswer answer) {
    return std::exchange(answerInPlace(), std::move(answer));
}

} // namespace jex
