#include "qprint_config_dialog.h"

#include "qprint_size_dialog.h"
#include "ui_qprint_config_dialog.h"

#include <QPageSetupDialog>
#include <QPrintDialog>

QPrintConfigDialog::QPrintConfigDialog(QPrinter* printer, QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::QPrintConfigDialog>()), m_printer(printer)
{
    ui->setupUi(this);
}

QPrintConfigDialog::~QPrintConfigDialog() = default;

void QPrintConfigDialog::setDoesFitToPaper(bool fit)
{
    m_fitToPaper = fit;
}

bool QPrintConfigDialog::doesFitToPaper() const
{
    return m_fitToPaper;
}

void QPrintConfigDialog::setZoomWidth(double millimetres)
{
    m_zoomWidth = millimetres;
}

double QPrintConfigDialog::zoomWidth() const
{
    return m_zoomWidth;
}

void QPrintConfigDialog::setZoomHeight(double millimetres)
{
    m_zoomHeight = millimetres;
}

double QPrintConfigDialog::zoomHeight() const
{
    return m_zoomHeight;
}

void QPrintConfigDialog::on_pushButtonLaunchPageSetupDialog_clicked()
{
    QPageSetupDialog dialog(m_printer);
    dialog.exec();
}

void QPrintConfigDialog::on_pushButtonLaunchPrintSizeDialog_clicked()
{
    QPrintSizeDialog dialog;
    dialog.setDoesFitToPaper(m_fitToPaper);
    dialog.setZoomWidth(m_zoomWidth);
    dialog.setZoomHeight(m_zoomHeight);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_fitToPaper = dialog.doesFitToPaper();
    m_zoomWidth = dialog.zoomWidth();
    m_zoomHeight = dialog.zoomHeight();
}

void QPrintConfigDialog::on_pushButtonLaunchPrintDialog_clicked()
{
    QPrintDialog dialog(m_printer);
    if (dialog.exec() == QDialog::Accepted)
        accept();
}
