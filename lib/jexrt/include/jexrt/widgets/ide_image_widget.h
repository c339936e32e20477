#pragma once

// The IDE's document for a project's image: the picture shown read-only in an image viewer.
// There is nothing to save, back up or confirm; printing paints the picture onto the page.

#include <jexrt/widgets/ide_widget.h>
#include <jexrt/widgets/imageviewer.h>

#include <QPointer>

namespace jex {

class IdeImageWidget : public IdeManagedWidget {
    Q_OBJECT

public:
    IdeImageWidget(AppContext& context, QWidget* parent);
    ~IdeImageWidget() override;

    // Null before initialize().
    ImageViewer* imageViewer() const { return mViewer.data(); }

    void initialize() override;
    bool onCloseConfirming() override { return true; }
    void setReadOnly(bool) override {}
    QString getFileFilterString() const override;
    bool save(bool) override { return true; }
    bool saveAs(QString&) override { return true; }
    // Always offered; a null printer only asks.
    bool print(QPrinter* printer) const override;
    // The file's bytes, without an encoding; nothing when it cannot be read.
    QPair<QByteArray, QString> getEditingData() const override;
    void setEditingData(const QByteArray&) override {}
    // Shows the picture and records the file's time as seen now, so that an unchanged file
    // raises no question of an outside change.
    bool open(const symbol_t& id, const QString& projectId, const QString& path, const QString& projectName,
              const QString& name) override;
    void setFileInfo(const symbol_t& id, const QString& projectId, const QString& projectName,
                     const QString& name) override;

private:
    QPointer<ImageViewer> mViewer;
};

} // namespace jex
