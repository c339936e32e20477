#pragma once

// The host of an ActiveX document (a COM server's document shown in place). Without COM on
// this platform no object is ever created: the widget stays empty and open() reports that
// the document could not be opened.

#include <QString>
#include <QWidget>

class QAxDocWidget : public QWidget {
    Q_OBJECT
public:
    QAxDocWidget(const QString& control, const QString& documentPath, QWidget* parent = nullptr,
                 Qt::WindowFlags flags = Qt::WindowFlags());

    QString control() const { return mControl; }
    QString documentPath() const { return mDocumentPath; }
    // Creates the object of the control and has it load the document: always false here.
    bool open();
    // Releases the object; there is none.
    void clear() {}

private:
    QString mControl;
    QString mDocumentPath;
};
