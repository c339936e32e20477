#pragma once

#include <QDialog>

#include <memory>

class QPrinter;

namespace Ui {
class QPrintConfigDialog;
}

// The preview's small print dialog: print through the standard print dialog, page setup, and
// print size. Only an accepted print dialog accepts it.
class QPrintConfigDialog : public QDialog
{
    Q_OBJECT
public:
    QPrintConfigDialog(QPrinter* printer, QWidget* parent = nullptr);
    ~QPrintConfigDialog() override;

    void setDoesFitToPaper(bool fit);
    bool doesFitToPaper() const;
    void setZoomWidth(double millimetres);
    double zoomWidth() const;
    void setZoomHeight(double millimetres);
    double zoomHeight() const;

private slots:
    void on_pushButtonLaunchPageSetupDialog_clicked();
    void on_pushButtonLaunchPrintSizeDialog_clicked();
    void on_pushButtonLaunchPrintDialog_clicked();

private:
    std::unique_ptr<Ui::QPrintConfigDialog> ui;
    QPrinter* m_printer;
    bool m_fitToPaper = true;
    double m_zoomWidth = 0;
    double m_zoomHeight = 0;
};
