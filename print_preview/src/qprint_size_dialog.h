#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class QPrintSizeDialog;
}

// "Print size adjustment": fit the page to the paper, or add a horizontal and a vertical
// number of millimetres to its own size.
class QPrintSizeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QPrintSizeDialog(QWidget* parent = nullptr);
    ~QPrintSizeDialog() override;

    void setDoesFitToPaper(bool fit);
    bool doesFitToPaper() const;
    void setZoomWidth(double millimetres);
    double zoomWidth() const;
    void setZoomHeight(double millimetres);
    double zoomHeight() const;

private slots:
    void on_lineEditHeight_textEdited(const QString& text);
    void on_lineEditWidth_textEdited(const QString& text);
    void on_radioButtonExpandShrink_clicked();
    void on_radioButtonFitToPaperSize_clicked();

private:
    std::unique_ptr<Ui::QPrintSizeDialog> ui;
    bool m_fitToPaper = true;
    double m_zoomWidth = 0;
    double m_zoomHeight = 0;
};
