#include "qprint_size_dialog.h"

#include "ui_qprint_size_dialog.h"

#include <QDoubleValidator>

QPrintSizeDialog::QPrintSizeDialog(QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::QPrintSizeDialog>())
{
    ui->setupUi(this);
    ui->lineEditHeight->setValidator(new QDoubleValidator(ui->lineEditHeight));
    ui->lineEditWidth->setValidator(new QDoubleValidator(ui->lineEditWidth));
    connect(ui->buttonBoxDialog, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

QPrintSizeDialog::~QPrintSizeDialog() = default;

void QPrintSizeDialog::setDoesFitToPaper(bool fit)
{
    m_fitToPaper = fit;
    (fit ? ui->radioButtonFitToPaperSize : ui->radioButtonExpandShrink)->setChecked(true);
}

bool QPrintSizeDialog::doesFitToPaper() const
{
    return m_fitToPaper;
}

void QPrintSizeDialog::setZoomWidth(double millimetres)
{
    m_zoomWidth = millimetres;
    ui->lineEditWidth->setText(QString::number(millimetres, 'f', 1));
}

double QPrintSizeDialog::zoomWidth() const
{
    return m_zoomWidth;
}

void QPrintSizeDialog::setZoomHeight(double millimetres)
{
    m_zoomHeight = millimetres;
    ui->lineEditHeight->setText(QString::number(millimetres, 'f', 1));
}

double QPrintSizeDialog::zoomHeight() const
{
    return m_zoomHeight;
}

// A text that is no number (an emptied field) leaves the last number in force.
void QPrintSizeDialog::on_lineEditHeight_textEdited(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok)
        m_zoomHeight = v;
}

void QPrintSizeDialog::on_lineEditWidth_textEdited(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok)
        m_zoomWidth = v;
}

void QPrintSizeDialog::on_radioButtonExpandShrink_clicked()
{
    m_fitToPaper = !ui->radioButtonExpandShrink->isChecked();
}

void QPrintSizeDialog::on_radioButtonFitToPaperSize_clicked()
{
    m_fitToPaper = ui->radioButtonFitToPaperSize->isChecked();
}
