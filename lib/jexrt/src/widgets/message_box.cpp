#include <jexrt/widgets/message_box.h>

#include <jexrt/runtime/interactive_screen.h>

#include <jex/logging/log.h>

#include <QCoreApplication>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextStream>
#include <QThread>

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

} // namespace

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
