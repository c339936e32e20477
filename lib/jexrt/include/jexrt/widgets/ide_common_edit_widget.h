#pragma once

// The IDE's document for a file that no project manages, opened by its path from disk or from
// an archive: a picture for the image formats Qt reads, otherwise its text in an edit pane
// with the lexer of its suffix.

#include <jexrt/widgets/ide_widget.h>

#include <QByteArray>
#include <QPointer>

class ImageViewer;

namespace jex {

class EditPane;

class IdeCommonEditWidget : public IdeWidget {
    Q_OBJECT

public:
    IdeCommonEditWidget(AppContext& context, const QString& suffix, QWidget* parent);

    // One of the two after initialize(): the pane for text, the viewer for a picture.
    EditPane* editPane() const;
    ImageViewer* imageViewer() const;

    void initialize() override;
    // Shows the file's bytes: as text with their detected encoding, or as a picture.
    void setData(const QByteArray& bytes);
    virtual void goToSpecificLine(int line);

    bool onCloseConfirming() override;
    void setReadOnly(bool readOnly) override;
    QString getFileFilterString() const override;
    bool save(bool force) override;
    bool saveAs(QString& path) override;
    bool print(QPrinter* printer) const override;

protected:
    virtual bool reload(const QString& textEncoding);
    void reloadFromFile() override;

protected slots:
    void textEncodingChanged(const QString& textEncoding);

private:
    QString askSavePath(const QString& folder, const QString& proposed);
    QString lexerFileName() const;

    QByteArray mData;
    const QString mSuffix;
    QPointer<EditPane> mPane;
    QPointer<ImageViewer> mImageViewer;
};

} // namespace jex
