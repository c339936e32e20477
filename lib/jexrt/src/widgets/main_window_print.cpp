// Printing the current IDE document of the main window.

#include <jexrt/widgets/main_window.h>

#include <jexrt/widgets/ide_widget.h>

#include <Qsci/qsciprinter.h>

#include <QPrintDialog>
#include <QTabWidget>

namespace jex {

bool MainWindow::printDialogAvailable() const {
    QTabWidget* group = activeTabGroup();
    const auto* document = qobject_cast<const IdeWidget*>(group ? group->currentWidget() : nullptr);
    return document && document->print(nullptr);
}

bool MainWindow::printDialog() {
    QTabWidget* group = activeTabGroup();
    auto* document = qobject_cast<IdeWidget*>(group ? group->currentWidget() : nullptr);
    if (!document || !document->print(nullptr))
        return false;
    if (!mPrinter)
        mPrinter = std::make_unique<QsciPrinter>(QPrinter::ScreenResolution);
    QPrintDialog dialog(mPrinter.get(), this);
    return dialog.exec() == QDialog::Accepted && document->print(mPrinter.get());
}

QString MainWindow::currentPath() const {
    QTabWidget* group = activeTabGroup();
    const auto* document = qobject_cast<const IdeWidget*>(group ? group->currentWidget() : nullptr);
    return document ? document->filePath() : QString();
}

} // namespace jex
