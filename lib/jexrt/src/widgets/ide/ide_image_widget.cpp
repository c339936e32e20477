#include <jexrt/widgets/ide_image_widget.h>

#include <jexrt/widgets/imageviewer.h>
#include <jexrt/widgets/main_window.h>

#include <jex/files/regular_file.h>

#include <QFileInfo>
#include <QIcon>
#include <QPrinter>
#include <QVBoxLayout>

namespace jex {

IdeImageWidget::IdeImageWidget(AppContext& context, QWidget* parent) : IdeManagedWidget(context, parent) {}

IdeImageWidget::~IdeImageWidget() = default;

void IdeImageWidget::initialize() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mViewer = new ImageViewer(this);
    layout->addWidget(mViewer);
}

QString IdeImageWidget::getFileFilterString() const {
    return tr("Imege File (*.jpg *.png *.gif *.bmp)");
}

bool IdeImageWidget::print(QPrinter* printer) const {
    if (printer && mViewer)
        mViewer->printImage(printer);
    return true;
}

QPair<QByteArray, QString> IdeImageWidget::getEditingData() const {
    QByteArray bytes;
    if (QString error; !files::readRegularFile(filePath(), bytes, error))
        return {};
    return {bytes, QString()};
}

bool IdeImageWidget::open(const symbol_t& id, const QString& projectId, const QString& path,
                          const QString& projectName, const QString& name) {
    IdeManagedWidget::open(id, projectId, path, projectName, name);
    if (mViewer && !mViewer->openImageFile(path))
        return false;
    updateLastModified();
    return true;
}

void IdeImageWidget::setFileInfo(const symbol_t& id, const QString& projectId, const QString& projectName,
                                 const QString& name) {
    IdeManagedWidget::setFileInfo(id, projectId, projectName, name);
    MainWindow* window = findMainWindow(this);
    if (!window || !window->containsTab(this))
        return;
    const QString file = filePath().isEmpty() ? QString() : QFileInfo(filePath()).fileName();
    window->setTabText(this, projectName + QLatin1Char(':') + file, filePath());
    window->setTabIcon(this, QIcon(QStringLiteral(":/internal/rt/designer/iconDesigner.png")));
}

} // namespace jex
