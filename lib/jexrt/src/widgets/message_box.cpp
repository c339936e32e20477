#include <jexrt/widgets/message_box.h>

#include <jexrt/runtime/interactive_screen.h>

#include <jex/logging/log.h>

#include <QTextStream>

namespace jex {

namespace {

QMessageBox::StandardButton closedAnswer(QMessageBox::StandardButtons buttons) {
    for (const QMessageBox::StandardButton escape : {QMessageBox::Cancel, QMessageBox::No})
        if (buttons & escape)
            return escape;
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
        if (buttons & bit)
            return QMessageBox::StandardButton(bit);
    return QMessageBox::NoButton;
}

} // namespace

QMessageBox::StandardButton showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons) {
    if (canShowModalDialog()) {
        QMessageBox box(icon, title, text, buttons, parent);
        return QMessageBox::StandardButton(box.exec());
    }
    const auto write = [&](QTextStream& s) { s << text; };
    if (icon == QMessageBox::Critical || icon == QMessageBox::Warning)
        Log::w(LogType::Ide, write);
    else
        Log::i(LogType::Ide, write);
    return closedAnswer(buttons);
}

} // namespace jex
